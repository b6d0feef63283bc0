#pragma once
// A polyline of a width and colour that change linearly from its start to its
// end, through `positions` in world space (or the object's local space).
// Shown while enabled.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  void Fields(FieldSet& f) override;
  void Draw(RenderContext& context) override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);  // an index out of range logs an error
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions = points; }
  // A position in world space.
  Vector3 WorldPoint(int index) const;
};

}  // namespace engine
