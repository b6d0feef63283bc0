/*
 * Holds a body's settings and motion whether or not a Box2D body exists for it. While body_ is
 * null, velocities wait in the pending fields and the pose is read from and written to the
 * transform; after that Box2D holds both. Changes that Box2D refuses while it is locked go through
 * the world's Defer. Angles are degrees in this interface and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/data/FieldSet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  // A dead world has already let go of everything in Shutdown.
  if (world_ && !world_->dead()) world_->Forget(*this);
}

void Rigidbody2D::Fields(FieldSet& f) {
  f("bodyType", bodyType_);
  f("mass", mass_);
  f("gravityScale", gravityScale_);
  f("constraints", constraints_);
  f("interpolation", interpolation_);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::For(*gameObject()->scene()).BodyWanted(*this, true); }

void Rigidbody2D::OnDisable() {
  wanted_ = false;
  if (world_) world_->BodyWanted(*this, false);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  // The deferred call can run after this component or its body is gone, so both are checked again
  // there. The type is also read then, so the last of several changes wins.
  Ref<Rigidbody2D> self(this);
  world_->Defer([self] {
    if (!self || !self->body_) return;
    RigidbodyType2D t = self->bodyType_;
    self->body_->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                         : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody);
    // SetType makes Box2D recompute the mass from the fixtures, so the configured mass has to be
    // put back.
    self->world_->ApplyMass(*self);
  });
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  if (body_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetConstraints(int constraints) {
  bool rotationWas = freezeRotation();
  constraints_ = constraints;
  if (body_ && rotationWas != freezeRotation()) {
    // Box2D drops the spin on either change; it is stopped at the step instead.
    float spin = body_->GetAngularVelocity();
    body_->SetFixedRotation(freezeRotation());
    // SetFixedRotation resets the mass data too, hence this call before the spin is restored.
    world_->ApplyMass(*this);
    body_->SetAngularVelocity(spin);
  }
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  // Only the rotation bit changes: constraints 3 become 7 when on, and 7 goes back to 3 when off.
  SetConstraints(on ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                    : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (body_) {
    body_->SetLinearVelocity(ToB2(v));
  } else {
    pendingVelocity_ = v;
  }
}

void Rigidbody2D::SetVelocityX(float x) { SetVelocity({x, velocity().y}); }
void Rigidbody2D::SetVelocityY(float y) { SetVelocity({velocity().x, y}); }

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) {
    body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  } else {
    pendingAngular_ = degreesPerSecond;
  }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Force) {
    force_ += force;
  } else if (body_) {
    // Box2D ignores an impulse on a body that isn't dynamic; the branch without a body tests the
    // type to match.
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else if (bodyType_ == RigidbodyType2D::Dynamic) {
    // An impulse of 6 on mass 2 adds 3 to the velocity. The floor avoids dividing by a zero mass.
    pendingVelocity_ += force / std::max(mass_, 1e-4f);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (mode == ForceMode2D::Force) {
    torque_ += torque;
  } else if (body_) {
    body_->ApplyAngularImpulse(torque, true);
  }
}

Vector2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  Vector3 p = transform()->position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!body_) {
    Vector3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
    return;
  }
  Ref<Rigidbody2D> self(this);
  world_->Defer([self, p] {
    // The angle is read when the call runs, so a rotation queued just before this is kept.
    if (self && self->body_) self->world_->Teleport(*self, ToB2(p), self->body_->GetAngle());
  });
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return transform()->eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!body_) {
    transform()->SetRotation(Quaternion::Euler(0, 0, degrees));
    return;
  }
  Ref<Rigidbody2D> self(this);
  world_->Defer([self, degrees] {
    if (self && self->body_) self->world_->Teleport(*self, self->body_->GetPosition(), degrees * Mathf::Deg2Rad);
  });
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

}  // namespace engine
