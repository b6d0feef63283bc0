#pragma once
// Draws a canvas's graphics into the frame: maps points of a rect's local
// space (through the canvas's world space and, for world-space canvases, the
// main camera) to frame pixels, and keeps the clip of scroll views.
#include <span>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Canvas;

class UiPainter {
 public:
  UiPainter(Graphics& g, const Canvas& canvas);
  // False for a world-space canvas with no camera to show it.
  bool ready() const { return ready_; }
  Graphics& graphics() { return g_; }

  Vector2 ToFrame(const RectTransform& rt, Vector2 local) const;
  // Frame pixels per local unit of `rt` (along its x axis).
  float PixelScale(const RectTransform& rt) const;

  // The local rect `r` of `rt` filled with `color`, or with the texture part
  // uvMin..uvMax (texture coordinates, v down) tinted by `color`.
  void Quad(const RectTransform& rt, UiRect r, Color color, const Texture* texture = nullptr, Vector2 uvMin = {0, 0},
            Vector2 uvMax = {1, 1});
  // A fan of triangles around local point `centre` through `rim`, textured like Quad over `r`.
  void Fan(const RectTransform& rt, UiRect r, Vector2 centre, std::span<const Vector2> rim, Color color,
           const Texture* texture, Vector2 uvMin, Vector2 uvMax);

  // Drawing (and what lies below it) is limited to the rect of `rt` until popped.
  void PushClip(const RectTransform& rt);
  void PopClip();

 private:
  Vertex MakeVertex(const RectTransform& rt, UiRect r, Vector2 local, Color color, Vector2 uvMin, Vector2 uvMax) const;
  Vector2 WorldToFrame(Vector3 world) const;
  void ApplyClip();
  Graphics& g_;
  bool screenSpace_;
  Camera* camera_ = nullptr;
  bool ready_ = true;
  std::vector<RectF> clips_;
};

}  // namespace engine
