#pragma once
// A small gameplay scene for the traps, the water and the scene objects: the
// store, the scene-flow hub, the interface, a long floor (top at y -2.7),
// the hero at the checkpoint (-4, -2.2) and the camera rig; objects of the
// test come after them. Helpers make bare objects in code.
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {

class WorldTest : public PlayTest {
 protected:
  static std::string WorldScene(const std::string& extra = "") {
    return R"({"objects":[
      {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
      {"template":"GameManager","id":2,"overrides":{"GameManager":{"typeResourcesScenes":10}}},
      {"template":"AudioManager","id":3},
      {"template":"UICanvas","id":4},
      {"id":5,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[80,1]}]},
      {"template":"Player","id":6,"position":[-4,-2.2,0]})" +
           extra + R"(,
      {"template":"CameraRig","id":7}]})";
  }
  // Loads the scene and steps until the hero stands with control.
  void StartWorld(const std::string& extra = "") {
    ASSERT_NE(LoadSceneJson(WorldScene(extra), "World"), nullptr);
    WaitOutFadeIn();
  }
  // The hero's enabled box of its collider pair.
  static Collider2D& HeroBox() {
    DamageReceiverOfPlayer& r = *Hub().damageReceiverOfPlayer;
    return r.collider2D_1->enabled() ? *r.collider2D_1 : *r.collider2D_2;
  }
  static float HeroHealth() { return Hub().playerInfor->health; }
  // A bare object at `at`, tagged, with a trigger box.
  static GameObject& Thing(const char* name, engine::Vector2 at, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 0.5f});
    return *go;
  }
};

}  // namespace game::test
