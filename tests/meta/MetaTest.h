#pragma once
// The level-play fixture (every layer's types registered), so the
// shipped Lobby loads whole; and helpers to open it and tap its controls
// through the real input layer.
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "meta/RegisterMetaTypes.h"
#include "meta/lobby/LobbyManager.h"
#include "tests/play/PlayTest.h"

namespace game::test {

class MetaTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
  }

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

  // Opens the shipped lobby and waits until its cover has faded out.
  void OpenLobby() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    ASSERT_NE(LobbyManager::Instance(), nullptr);
    GameObject* cover = Lobby().imageLoading->gameObject();
    for (int i = 0; i < 300 && cover->activeSelf(); ++i) Step(1);
    ASSERT_FALSE(cover->activeSelf()) << "the cover never faded out";
  }
  // A finger pressed and lifted on a control, a frame each.
  void Tap(const std::string& path) {
    const engine::Vector2 at = LobbyPointOf(path);
    Touch(0, engine::TouchPhase::Began, at);
    Step(1);
    Touch(0, engine::TouchPhase::Ended, at);
    Step(1);
  }
};

}  // namespace game::test
