/*
 * Holds the boxes and triangles computed for a tile layer and hands them to the physics shape
 * builder, each shifted by offset_. SetShapes replaces both lists before it calls ShapeChanged, so
 * a rebuild sees matching data.
 */
#include "engine/tiles/TileCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void TileCollider2D::SetShapes(std::vector<Box> boxes, std::vector<Triangle> triangles) {
  boxes_ = std::move(boxes);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

void TileCollider2D::BuildShape(ShapeBuilder& out) const {
  for (const Box& b : boxes_) out.Box(b.center + offset_, b.size);
  for (const Triangle& t : triangles_) out.Polygon({t[0], t[1], t[2]}, offset_);
}

void TileCollider2D::DescribeState(std::vector<std::pair<std::string, std::string>>& out) const {
  out.emplace_back("boxes", std::to_string(boxes_.size()));
  out.emplace_back("slopes", std::to_string(triangles_.size()));
}

}  // namespace engine
