#pragma once
// A headless engine with the core types registered, a scene holding the
// save store, and a cloud database in memory that records what it is sent.
#include <memory>
#include <string>
#include <vector>

#include "core/RegisterCoreTypes.h"
#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Preferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MemoryDatabase.h"

namespace game::test {

class DataManagerTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterCoreTypes();
  }
  void TearDown() override {
    engine::SceneManager::UnloadAll();
    engine::Preferences::Close();
    EngineTest::TearDown();
  }

  // A scene with one store: active as in a gameplay scene, or inactive from
  // the start as in the menu scenes.
  DataManager* StartScene(bool active = true, const std::string& name = "Level") {
    LoadSceneJson(std::string(R"({"objects":[{"id":1,"name":"DataManager","active":)") +
                      (active ? "true" : "false") + R"(,"components":[{"type":"DataManager"}]}]})",
                  name);
    return engine::FindObjectOfType<DataManager>(true);
  }

  // A signed-in player's id: the placeholder names no cloud node.
  static constexpr const char* kPlayerID = "player-1";
  static std::string NodePath(const std::string& key) { return std::string("UserID: ") + kPlayerID + "/" + key; }

  // Mirrors the store into a database in memory, under the player's id,
  // stored as sign-in stores it and loaded.
  std::shared_ptr<engine::test::MemoryDatabase> Mirror(DataManager* store) {
    auto db = engine::test::MemoryDatabase::Make();
    store->reference = db->RootReference();
    Plant("Key_UserID", kPlayerID);
    store->userID = kPlayerID;
    return db;
  }

  // The plain text stored under `key`, "<none>" when it cannot be read.
  static std::string Stored(const std::string& key) { return SaveGame::LoadData(key).value_or("<none>"); }
  static void Plant(const std::string& key, const std::string& plain) { SaveGame::SaveData(plain, key, false); }
};

}  // namespace game::test
