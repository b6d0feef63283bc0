#pragma once
// Shared pieces of the animation tests: content from tests/fixtures/anim and
// a behaviour whose methods clip events call by name.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

inline std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

class EventProbe : public Behaviour {
 public:
  std::string label = "probe";
  bool deactivate = false;  // Vanish deactivates the object instead of destroying it
  void Fields(FieldSet& f) override {
    f("label", label);
    f("deactivate", deactivate);
  }
  void Methods(MethodSet& m) override {
    m("Hit", &EventProbe::Hit);
    m("Note", &EventProbe::Note);
    m("Vanish", &EventProbe::Vanish);
    m("Blink", &EventProbe::Blink);
  }
  void Hit(int n) { EventLog().push_back(label + " hit " + std::to_string(n)); }
  void Note(std::string s) { EventLog().push_back(label + " note " + s); }
  // A routine: an event naming it starts it on this behaviour.
  Routine Blink(int n) {
    EventLog().push_back(label + " blink " + std::to_string(n));
    co_await NextFrame();
    EventLog().push_back(label + " blinked " + std::to_string(n));
  }
  void Vanish() {
    EventLog().push_back(label + " vanish");
    if (deactivate) {
      gameObject()->SetActive(false);
    } else {
      Destroy(gameObject());
    }
  }
};

class AnimTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetContentDirectory(FixturePath("anim"));
    Assets::Clear();
    TypeRegistry::Instance().Register<EventProbe>("EventProbe");
    EventLog().clear();
  }

  // An object "Hero" with a sprite, an animator playing `controller` and a
  // probe, and a child "Shield" with a sprite.
  Animator* LoadHero(const std::string& controller, const std::string& probes = R"({"type": "EventProbe"})") {
    EXPECT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Hero", "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": ")" + controller + R"("},
      )" + probes + R"(],
      "children": [{"id": 2, "name": "Shield", "components": [{"type": "SpriteRenderer"}]}]}]})"));
    GameObject* go = GameObject::Find("Hero");
    return go ? go->GetComponent<Animator>() : nullptr;
  }
  static std::vector<std::string> Events() { return EventLog(); }
};

}  // namespace engine::test
