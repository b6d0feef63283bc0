#include "engine/physics/PolygonCollider2D.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PolygonCollider2D::Fields(FieldSet& f) {
  Collider2D::Fields(f);
  f("points", points_);
}

void PolygonCollider2D::OnLoaded(LoadContext& ctx) {
  if (points_.size() < 3) ctx.Error("points", "a polygon needs at least 3 points");
}

void PolygonCollider2D::BuildShape(ShapeBuilder& out) const { out.Polygon(points_, offset_); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

}  // namespace engine
