/*
 * Stores a line's points and draws them as one triangle mesh: Draw takes each point to world space
 * through WorldPoint, then to frame pixels, and AppendPolyline builds the vertices and indices
 * that go to DrawTriangles.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/FieldSet.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/Log.h"

namespace engine {

void LineRenderer::Fields(FieldSet& f) {
  Renderer::Fields(f);
  f("positions", positions);
  f("useWorldSpace", useWorldSpace);
  f("loop", loop);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("startColor", startColor);
  f("endColor", endColor);
}

// A negative count becomes 0, which empties the line; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '{}': position index {} out of range (count {})", name(), index, positionCount());
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Out of range gives a default vector silently, unlike SetPosition, which logs.
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPoint(int index) const {
  Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

void LineRenderer::Draw(RenderContext& context) {
  if (positionCount() < 2) return;
  std::vector<Vector2> pts;
  for (int i = 0; i < positionCount(); ++i) pts.push_back(context.ToFrame(WorldPoint(i)));
  const float ppu = context.pixelsPerUnit();
  std::vector<Vertex> verts;
  std::vector<int> idx;
  // The points are already in pixels, so the widths must be too: 0.1 units at 100 pixels per unit
  // is 10 pixels.
  AppendPolyline(std::move(pts), {startWidth * ppu, endWidth * ppu, startColor, endColor, loop}, verts, idx);
  context.graphics.DrawTriangles(nullptr, verts, idx);
}

}  // namespace engine
