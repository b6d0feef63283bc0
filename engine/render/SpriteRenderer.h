#pragma once
// Draws a sprite at its object's transform: tinted by `color`, mirrored by a
// negative scale (or flipX/flipY), rotated about z, through its material
// ("_Thresh" of a Dissolve material dissolves it).
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Ref<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  void Fields(FieldSet& f) override;
  void Draw(RenderContext& context) override;
};

}  // namespace engine
