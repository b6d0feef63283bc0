#pragma once
// A 2D rigid body: the colliders on its object and on its children (down to
// the next body) move with it. Its pose is the physics world's; the object's
// transform follows it after every step, and with interpolation the drawn
// pose is blended between the last two steps (see PhysicsWorld).
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Freeze constraints, as bit flags (an int field).
struct RigidbodyConstraints2D {
  enum : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePositionX | FreezePositionY | FreezeRotation,
  };
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  float mass() const { return mass_; }
  void SetMass(float mass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  // Locked axes are zeroed at the physics step, not when a velocity is
  // written: a velocity set while frozen moves the body if the freeze is
  // lifted before the next step.
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void SetFreezeRotation(bool on);

  RigidbodyInterpolation2D interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  void SetVelocityX(float x);
  void SetVelocityY(float y);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // Force is applied over the next step; an impulse changes the velocity now.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // What has been added since the last step and is applied at the next.
  Vector2 totalForce() const { return force_; }
  void SetTotalForce(Vector2 f) { force_ = f; }
  float totalTorque() const { return torque_; }
  void SetTotalTorque(float t) { torque_ = t; }

  // The physics pose (not the interpolated one).
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;  // degrees
  void SetRotation(float degrees);

  bool IsAwake() const;
  void WakeUp();

  // The colliders moving with this body.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

 private:
  friend class PhysicsWorld;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  int constraints_ = RigidbodyConstraints2D::None;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;

  // Run-time state, owned by the world.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool wanted_ = false;  // enabled on an active object
  bool dirty_ = false;   // waiting for the world to create or remove the body
  int index_ = -1;       // in the world's body list
  std::vector<Collider2D*> colliders_;
  Vector2 force_{};
  float torque_ = 0;
  Vector2 pendingVelocity_{};
  float pendingAngular_ = 0;
  uint64_t seenVersion_ = 0;    // transform chain version last written or read
  Vector2 writtenPosition_{};   // the pose last put into the transform
  float writtenAngle_ = 0;
  Vector2 lockedPosition_{};    // where frozen axes are held during a step
  bool awakeBeforeStep_ = false;
  Vector2 previousPosition_{};  // pose before the last step (interpolation)
  float previousAngle_ = 0;
  bool drawnPose_ = false;      // the transform holds an interpolated pose
  bool collidersMoved_ = false; // its transform was moved from outside: check the colliders
};

}  // namespace engine
