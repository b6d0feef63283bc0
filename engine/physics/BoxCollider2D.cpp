/*
 * Reads a box's size, hands it to the shape builder with the offset, and asks for a reshape when
 * it changes. Loading reports a negative size as an error, while SetSize logs it and clamps.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine {

void BoxCollider2D::Fields(FieldSet& f) {
  Collider2D::Fields(f);
  f("size", size_);
}

void BoxCollider2D::OnLoaded(LoadContext& ctx) {
  Collider2D::OnLoaded(ctx);
  if (size_.x < 0 || size_.y < 0) ctx.Error("size", "a collider's size cannot be negative");
}

void BoxCollider2D::BuildShape(ShapeBuilder& out) const { out.Box(offset_, size_); }

void BoxCollider2D::SetSize(Vector2 size) {
  if (size.x < 0 || size.y < 0) {
    Log::Error("BoxCollider2D of '{}': a size cannot be negative ({}, {})", name(), size.x, size.y);
    // Each axis is clamped alone: (-1, 2) becomes (0, 2).
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  }
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

}  // namespace engine
