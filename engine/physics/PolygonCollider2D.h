#pragma once
#include "engine/physics/PointsCollider2D.h"

namespace engine {

// A simple polygon (convex or not) given by its outline, in either winding.
class PolygonCollider2D : public PointsCollider2D {
 public:
  PolygonCollider2D() : PointsCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 3) {}
  void BuildShape(ShapeBuilder& out) const override;
};

}  // namespace engine
