#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A collider shaped by a list of points in its own space ("points").
class PointsCollider2D : public Collider2D {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  PointsCollider2D(std::vector<Vector2> defaults, size_t minPoints) : points_(std::move(defaults)), min_(minPoints) {}
  std::vector<Vector2> points_;

 private:
  size_t min_;
};

}  // namespace engine
