#pragma once
// The level-play fixture (every layer's types registered), so the
// shipped Lobby loads whole; and helpers to open it and tap its controls
// through the real input layer.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/locale/LocalizedString.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "meta/RegisterMetaTypes.h"
#include "meta/lobby/LobbyManager.h"
#include "tests/play/PlayTest.h"

namespace game::test {

class MetaTest : public PlayTest {
 protected:
  static LobbyManager& Lobby() { return *LobbyManager::Instance(); }
  static DataManager& LobbyStore() { return *Lobby().dataManager; }
  // An object of the lobby's canvas by its path under it ("MainMenu/Play").
  static GameObject& LobbyObject(const std::string& path) {
    Transform* t = GameObject::Find("Lobby")->transform()->Find(path);
    EXPECT_NE(t, nullptr) << "no " << path << " under the lobby's canvas";
    return *t->gameObject();
  }
  static engine::Vector2 LobbyPointOf(const std::string& path) {
    return LobbyObject(path).GetComponent<engine::RectTransform>()->ScreenPosition();
  }

  // A player who accepted the notice and signed in with a whole profile, as
  // sign-in leaves the store: the lobby opens on its menu, not on sign-in.
  static void PlantSignedIn(const std::string& userID = "abc") {
    Plant("Key_UserADS", "True");
    Plant("Key_UserID", userID);
    Plant("Key_UserInfor", R"({"Name":"Ann","Age":"20","avatar":0,"id":"0f0e0d0c0b0a09080706050403020100","token":""})");
  }
  // Opens the shipped lobby and waits until its cover has faded out.
  void OpenLobby() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    ASSERT_NE(LobbyManager::Instance(), nullptr);
    GameObject* cover = Lobby().imageLoading->gameObject();
    for (int i = 0; i < 300 && cover->activeSelf(); ++i) Step(1);
    ASSERT_FALSE(cover->activeSelf()) << "the cover never faded out";
  }
  // A finger pressed and lifted on a control, a frame each.
  void Tap(const std::string& path) { TapAt(LobbyPointOf(path)); }
  void TapAt(engine::Vector2 at) {
    Touch(0, engine::TouchPhase::Began, at);
    Step(1);
    Touch(0, engine::TouchPhase::Ended, at);
    Step(1);
  }
  void TapOn(const GameObject& control) { TapAt(control.GetComponent<engine::RectTransform>()->ScreenPosition()); }

  // ---- a gameplay scene's interface ----
  // Slot "0" as the store's own operations leave it: a store alone in a
  // scene takes the slot, then `plant` runs on it.
  void PlantSlot(const std::function<void(DataManager&)>& plant) {
    ASSERT_NE(LoadSceneJson(R"({"objects":[{"id":1,"name":"DataManager","components":[{"type":"DataManager"}]}]})",
                            "Plant"),
              nullptr);
    DataManager& store = *DataManager::Instance();
    store.SaveDataSlot("0");
    plant(store);
  }
  // An object of the interface canvas by its path under "safe".
  static GameObject& Ui(const std::string& path) {
    Transform* t = GameObject::Find("UICanvas")->transform()->Find("safe/" + path);
    EXPECT_NE(t, nullptr) << "no " << path << " under the interface canvas";
    return *t->gameObject();
  }
  void TapUi(const std::string& path) { TapOn(Ui(path)); }
  // The texts of the toasts on screen, oldest first.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (Transform* c : Ui("Descriptions").transform()->children())
      if (!c->gameObject()->destroyRequested()) out.push_back(c->gameObject()->GetComponent<engine::Text>()->text);
    return out;
  }
  static std::string Localized(const char* entry) { return engine::LocalizedString("Table", entry).GetLocalizedString(); }
};

}  // namespace game::test
