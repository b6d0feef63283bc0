#include "engine/physics/EdgeCollider2D.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void EdgeCollider2D::Fields(FieldSet& f) {
  Collider2D::Fields(f);
  f("points", points_);
}

void EdgeCollider2D::OnLoaded(LoadContext& ctx) {
  if (points_.size() < 2) ctx.Error("points", "an edge needs at least 2 points");
}

void EdgeCollider2D::BuildShape(ShapeBuilder& out) const { out.Edges(points_, offset_); }

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

}  // namespace engine
