#pragma once
// Shared pieces of the physics tests: a behaviour that writes down every
// contact it is told of, and a fixture that registers it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

// Lines such as "Hero: trigger enter Zone (tag Finish)" in the order told.
inline std::vector<std::string>& ContactLog() {
  static std::vector<std::string> log;
  return log;
}

// Writes down its object's contacts; with `deactivateOther` or
// `destroyOther` it deactivates or destroys the other object on a trigger
// enter, with `disableTarget` it disables the target's first collider.
class ContactRecorder : public Behaviour {
 public:
  bool deactivateOther = false;
  bool destroyOther = false;
  Ref<GameObject> disableTarget;

  void Fields(FieldSet& f) override {
    f("deactivateOther", deactivateOther);
    f("destroyOther", destroyOther);
    f("disableTarget", disableTarget);
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    Note("trigger enter", other);
    if (deactivateOther) other.gameObject()->SetActive(false);
    if (destroyOther) Destroy(other.gameObject());
    if (disableTarget) disableTarget->GetComponent<Collider2D>()->SetEnabled(false);
  }
  void OnTriggerExit2D(Collider2D& other) override { Note("trigger exit", other); }
  void OnCollisionEnter2D(Collision2D& c) override {
    Note("collision enter", *c.collider);
    lastRelativeVelocity = c.relativeVelocity;
  }
  void OnCollisionExit2D(Collision2D& c) override { Note("collision exit", *c.collider); }

  Vector2 lastRelativeVelocity;

 private:
  void Note(const char* what, Collider2D& other) {
    ContactLog().push_back(name() + ": " + what + " " + other.name() + " (tag " + other.tag() + ")");
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Instance().Register<ContactRecorder>("ContactRecorder");
    ContactLog().clear();
  }

  // One fixed step per frame: frames of exactly the physics step.
  void Steps(int n) { Step(n, Time::fixedDeltaTime); }

  static GameObject* Obj(const char* name) { return GameObject::Find(name); }
  template <typename T>
  static T* Get(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::vector<std::string> Log() { return ContactLog(); }
  // The log in a fixed order: which side of a contact is told first is Box2D's choice.
  static std::vector<std::string> Sorted() {
    auto l = ContactLog();
    std::sort(l.begin(), l.end());
    return l;
  }
  static int CountLines(const std::string& line) {
    auto l = ContactLog();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }
};

}  // namespace engine::test
