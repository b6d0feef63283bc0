#pragma once
#include "engine/physics/PointsCollider2D.h"

namespace engine {

// An open line of segments, for ground and walls; met from either side.
class EdgeCollider2D : public PointsCollider2D {
 public:
  EdgeCollider2D() : PointsCollider2D({{-0.5f, 0}, {0.5f, 0}}, 2) {}
  void BuildShape(ShapeBuilder& out) const override;
};

}  // namespace engine
