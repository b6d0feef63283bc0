/*
 * Turns shapes given in a rect's local space into triangles in frame pixels and passes them to
 * Graphics. A point goes through the rect's transform to world space, then to the frame, by a flip
 * of y on a screen-space canvas or through the main camera otherwise. Quad and Fan share this path
 * through MakeVertex. Clips form a stack whose top is the one in force.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiPainter::UiPainter(Graphics& g, const Canvas& canvas) : g_(g), screenSpace_(canvas.isScreenSpace()) {
  if (!screenSpace_) {
    camera_ = Camera::main();
    // Without a main camera, WorldToFrame would dereference null on this kind of canvas, so
    // nothing may be converted unless this is true.
    ready_ = camera_ != nullptr;
  }
}

Vector2 UiPainter::WorldToFrame(Vector3 world) const {
  // World y grows upward and frame y downward: in a frame 600 high, y = 100 becomes 500.
  if (screenSpace_) return {world.x, static_cast<float>(g_.height()) - world.y};
  return camera_->WorldToFramePoint(world);
}

Vector2 UiPainter::ToFrame(const RectTransform& rt, Vector2 local) const {
  return WorldToFrame(rt.transform()->TransformPoint({local.x, local.y, 0}));
}

float UiPainter::PixelScale(const RectTransform& rt) const {
  // The length in pixels of one local unit along x; a different scale along y does not show in it.
  return (ToFrame(rt, {1, 0}) - ToFrame(rt, {0, 0})).Magnitude();
}

Vertex UiPainter::MakeVertex(const RectTransform& rt, UiRect r, Vector2 local, Color color, Vector2 uvMin,
                             Vector2 uvMax) const {
  // Texture v grows downward while local y grows upward.
  float fx = r.width != 0 ? (local.x - r.x) / r.width : 0;
  float fy = r.height != 0 ? (local.y - r.y) / r.height : 0;
  // The top edge has fy = 1 and takes uvMin.y, the bottom edge has fy = 0 and takes uvMax.y.
  Vector2 uv{uvMin.x + (uvMax.x - uvMin.x) * fx, uvMax.y - (uvMax.y - uvMin.y) * fy};
  return Vertex{ToFrame(rt, local), color, uv};
}

void UiPainter::Quad(const RectTransform& rt, UiRect r, Color color, const Texture* texture, Vector2 uvMin,
                     Vector2 uvMax) {
  if (r.width == 0 || r.height == 0 || color.a <= 0) return;
  const Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = MakeVertex(rt, r, corners[i], color, uvMin, uvMax);
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  g_.DrawTriangles(texture, v, idx);
}

void UiPainter::Fan(const RectTransform& rt, UiRect r, Vector2 centre, std::span<const Vector2> rim, Color color,
                    const Texture* texture, Vector2 uvMin, Vector2 uvMax) {
  if (rim.size() < 2 || color.a <= 0) return;
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.push_back(MakeVertex(rt, r, centre, color, uvMin, uvMax));
  for (Vector2 p : rim) v.push_back(MakeVertex(rt, r, p, color, uvMin, uvMax));
  // Each triangle joins the centre to two neighbouring rim points, so the rim must be in order.
  // The last point is not joined to the first: a closed shape has to repeat its starting point.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  g_.DrawTriangles(texture, v, idx);
}

void UiPainter::PushClip(const RectTransform& rt) {
  UiRect r = rt.rect();
  Vector2 a = ToFrame(rt, r.min()), b = ToFrame(rt, r.max());
  // All four corners are needed, since the flip of y or a rotation changes which ones are
  // outermost; the clip is the upright box around them.
  Vector2 c = ToFrame(rt, {r.x, r.y + r.height}), d = ToFrame(rt, {r.x + r.width, r.y});
  float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  if (!clips_.empty()) {
    const RectF& o = clips_.back();
    // Cut to the enclosing clip, so the top of the stack already accounts for those below: 80 to
    // 150 inside 0 to 100 leaves 80 to 100.
    x0 = std::max(x0, o.x);
    y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w);
    y1 = std::min(y1, o.y + o.h);
  }
  // Clips that do not overlap give a size of zero, not a negative one.
  clips_.push_back(RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
  ApplyClip();
}

void UiPainter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void UiPainter::ApplyClip() { g_.SetClip(clips_.empty() ? nullptr : &clips_.back()); }

}  // namespace engine
