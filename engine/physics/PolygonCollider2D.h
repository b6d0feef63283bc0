#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon (convex or not) given by its outline, in either winding.
class PolygonCollider2D : public Collider2D {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void BuildShape(ShapeBuilder& out) const override;

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
