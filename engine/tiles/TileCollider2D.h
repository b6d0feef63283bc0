#pragma once
// The colliders a TileLayer builds for one (layer, tag) group of its cells:
// merged boxes and slope triangles on one static body, in the layer's own
// space. Made by the layer at its creation step; it authors no shape, so a
// copy of a layer's tree carries an empty one until the copy builds its own.
#include <array>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class TileCollider2D : public Collider2D {
 public:
  struct Box {
    Vector2 center;
    Vector2 size;
  };
  using Triangle = std::array<Vector2, 3>;

  void SetShapes(std::vector<Box> boxes, std::vector<Triangle> triangles);
  const std::vector<Box>& boxes() const { return boxes_; }
  const std::vector<Triangle>& triangles() const { return triangles_; }

  void BuildShape(ShapeBuilder& out) const override;
  void DescribeState(std::vector<std::pair<std::string, std::string>>& out) const override;

 private:
  std::vector<Box> boxes_;
  std::vector<Triangle> triangles_;
};

}  // namespace engine
