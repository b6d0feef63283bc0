/*
 * Reads the point list from data, reports one shorter than the minimum at load, and calls
 * ShapeChanged only after a replacement list is in place.
 */
#include "engine/physics/PointsCollider2D.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void PointsCollider2D::Fields(FieldSet& f) {
  Collider2D::Fields(f);
  f("points", points_);
}

void PointsCollider2D::OnLoaded(LoadContext& ctx) {
  Collider2D::OnLoaded(ctx);
  if (points_.size() < min_) ctx.Error("points", "needs at least " + std::to_string(min_) + " points");
}

void PointsCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

}  // namespace engine
