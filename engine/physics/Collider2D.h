#pragma once
// The base of the 2D collider shapes. A collider moves with the nearest
// Rigidbody2D on its object or above it; without one it is static. Its
// shape follows the object's scale (a negative scale mirrors it); changing
// the size, the offset or a scale reshapes it in place at the next step,
// keeping the contacts it still has.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/GameObject.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class ShapeBuilder;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 size;
  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
};

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  Vector2 offset() const { return offset_; }
  // Surface friction against other colliders (0 slides freely along walls).
  float friction() const { return friction_; }
  void SetOffset(Vector2 offset);

  // The body this collider moves with; nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // The world-space box around the shape; empty (at the object) while the
  // collider is not in the world.
  Bounds bounds() const;
  // Whether the two touched at the last physics step.
  bool IsTouching(const Collider2D& other) const;

  // Describes the shape in the collider's own space (before scale).
  virtual void BuildShape(ShapeBuilder& out) const = 0;

 protected:
  // Rebuilds the shape at the next chance (after a change of a shape field).
  void ShapeChanged();

  bool isTrigger_ = false;
  Vector2 offset_{};
  float friction_ = 0.4f;

 private:
  friend class PhysicsWorld;

  // Run-time state, owned by the world.
  PhysicsWorld* world_ = nullptr;
  bool wanted_ = false;  // enabled on an active object
  bool dirty_ = false;   // waiting for the world to attach, detach or rebuild
  bool shapeDirty_ = false;
  Rigidbody2D* rigidbody_ = nullptr;  // the body it is attached to, if any
  b2Body* body_ = nullptr;            // the Box2D body carrying its fixtures
  int staticIndex_ = -1;              // in the world's list of static colliders
  std::vector<b2Fixture*> fixtures_;
  uint64_t seenVersion_ = 0;  // transform chain version the shape was built for
  int filterLayer_ = 0;       // the object's layer its contacts were filtered for
  Vector3 builtFrame_{};      // placement relative to the body: x, y, angle
  Vector2 builtScale_{1, 1};
};

}  // namespace engine
