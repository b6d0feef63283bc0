#pragma once
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

// What a collision event tells the behaviours of one side.
class Collision2D {
 public:
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
  Rigidbody2D* rigidbody = nullptr;     // the other body, if any
  Rigidbody2D* otherRigidbody = nullptr;
  Vector2 relativeVelocity;  // of the other side relative to this one, when the contact began

  GameObject* gameObject() const { return collider->gameObject(); }
  Transform* transform() const { return collider->transform(); }
  template <typename T>
  T* GetComponent() const {
    return collider->GetComponent<T>();
  }
};

}  // namespace engine
