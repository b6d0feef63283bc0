#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line of segments, for ground and walls.
class EdgeCollider2D : public Collider2D {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void BuildShape(ShapeBuilder& out) const override;

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
