/*
 * Loads a circle's radius, gives it to the shape builder with the offset, and asks for a reshape
 * when it changes. A negative radius is an error on loading.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine {

void CircleCollider2D::Fields(FieldSet& f) {
  Collider2D::Fields(f);
  f("radius", radius_);
}

void CircleCollider2D::OnLoaded(LoadContext& ctx) {
  Collider2D::OnLoaded(ctx);
  if (radius_ < 0) ctx.Error("radius", "a collider's size cannot be negative");
}

void CircleCollider2D::BuildShape(ShapeBuilder& out) const { out.Circle(offset_, radius_); }

void CircleCollider2D::SetRadius(float radius) {
  if (radius < 0) {
    Log::Error("CircleCollider2D of '{}': a radius cannot be negative ({})", name(), radius);
    radius = 0;
  }
  // Tested after the clamp, so -1 on a radius of 0 changes nothing.
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

}  // namespace engine
