#pragma once
// What a renderer draws with: the graphics, the camera whose view is drawn,
// and the world-to-frame mapping of that camera.
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine {

class Material;
class Sprite;

class RenderContext {
 public:
  RenderContext(Graphics& graphics, const Camera& camera);

  Graphics& graphics;
  const Camera& camera;

  Vector2 ToFrame(Vector3 world) const { return camera.WorldToFramePoint(world); }
  float pixelsPerUnit() const { return ppu_; }

  // A sprite placed with its pivot at `position`, turned `angle` degrees
  // counter-clockwise, scaled by `scale` (negative mirrors), through `material`.
  void DrawSprite(const Sprite& sprite, Vector3 position, float angle, Vector2 scale, Color tint,
                  const Material* material, BlendMode blend = BlendMode::Alpha);

 private:
  float ppu_;
};

}  // namespace engine
