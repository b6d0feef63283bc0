#pragma once
// A scene-flow hub with a plain player, for the core tests of the scene
// start and the transitions: the player's hub is a recorder of what the
// scene flow asks of it, and the scene is built from a few flags.
#include <string>
#include <vector>

#include "core/services/GameManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"

namespace game::test {

// Stands in for the player's hub, which lives in the layer above: notes
// where the player was when the scene start asked it for its resources,
// and every change of control, with the game time it came at. Taking the
// control stops the player's body, as the real hub does.
class HubRecorder : public engine::Behaviour, public IPlayerHub {
 public:
  struct Control {
    bool active;
    bool animator;
    double time;
  };
  void SetPlayerInfor() override {
    ++calls;
    facingAtCall = transform()->localScale().x;
    positionAtCall = transform()->position();
  }
  void ActivePlayer(bool active, bool activeAnimator) override {
    controls.push_back({active, activeAnimator, engine::Time::time});
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>(); body && !active) body->SetVelocity({0, 0});
  }
  void NotGetDamage() override { notGetDamageAt.push_back(engine::Time::time); }

  int calls = 0;
  float facingAtCall = 0;
  engine::Vector3 positionAtCall;
  std::vector<Control> controls;
  std::vector<double> notGetDamageAt;
};

struct HubScene {
  bool store = true;
  bool storeActive = true;
  bool image = true;
  bool player = true;
  bool playerHub = true;
  bool sound = false;  // the sound service of data/templates
  TypeResourcesScenes scene = TypeResourcesScenes::Valley;
  const char* hubFields = "";     // more authored fields of the hub, each with a leading comma
  const char* playerParts = "";   // more components of the player, each with a leading comma
  const char* moreObjects = "";   // more root objects, each with a leading comma
};

// A store, the hub, a plain player and the hub's screen: the fade image, the
// offline overlay, the loading panel with its bar and the teleport map. The
// player starts transparent at (0.5, 0.25); the hub has the dissolve
// material and sprite of data/.
inline std::string HubSceneJson(const HubScene& s) {
  std::string objects;
  if (s.store)
    objects += std::string(R"({"id":1,"name":"DataManager","active":)") + (s.storeActive ? "true" : "false") +
               R"(,"components":[{"type":"DataManager"}]},)";
  if (s.sound) objects += R"({"template":"AudioManager","id":3},)";
  objects += R"({"id":2,"name":"GameManager","components":[{"type":"GameManager","loading":12,"typeResourcesScenes":)" +
             std::to_string(static_cast<int>(s.scene)) + (s.image ? R"(,"imageUI":11)" : "") +
             (s.player ? R"(,"player":6)" : "") +
             R"(,"uILoadScene":{"uiGameObject":13,"slider":14},"teleGameObject":{"telePostGameObject":15},
                 "material":"Dissolve","sprite":"Player_Idle_0")" +
             s.hubFields + "}]},";
  objects += std::string(R"({"id":6,"name":"Player","tag":"Player","position":[0.5,0.25,0],
                 "components":[{"type":"SpriteRenderer","color":"#FFFFFF00"})") +
             (s.playerHub ? R"(,{"type":"HubRecorder"})" : "") + s.playerParts + R"(]},
                {"id":10,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],"children":[
                  {"id":11,"name":"ImageUI","components":[{"type":"RectTransform"},{"type":"Image","color":"#000000"}]},
                  {"id":12,"name":"Loading","active":false,"components":[{"type":"RectTransform"}]},
                  {"id":13,"name":"LoadScene","active":false,"components":[{"type":"RectTransform"}],"children":[
                    {"id":14,"name":"Slider","components":[{"type":"RectTransform"},{"type":"Slider"}]}]},
                  {"id":15,"name":"TeleMap","active":false,"components":[{"type":"RectTransform"}]}]})" +
             s.moreObjects;
  return R"({"objects":[)" + objects + "]}";
}

}  // namespace game::test
