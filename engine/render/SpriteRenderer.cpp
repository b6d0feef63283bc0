/*
 * Turns the object's transform and the flip flags into one DrawSprite call, or none when no sprite
 * is set.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/data/FieldSet.h"
#include "engine/render/RenderContext.h"

namespace engine {

void SpriteRenderer::Fields(FieldSet& f) {
  Renderer::Fields(f);
  f("sprite", sprite);
  f("color", color);
  f("flipX", flipX);
  f("flipY", flipY);
}

void SpriteRenderer::Draw(RenderContext& context) {
  Sprite* s = sprite.get();
  if (!s) return;
  Transform* t = transform();
  Vector3 scale = t->lossyScale();
  // A flip negates the scale, so it cancels an already negative one: -2 with flipX gives 2.
  Vector2 s2{flipX ? -scale.x : scale.x, flipY ? -scale.y : scale.y};
  Quaternion q = t->rotation();
  float angle = (q.x == 0 && q.y == 0 && q.z == 0) ? 0 : q.eulerAngles().z;  // most sprites are not turned
  context.DrawSprite(*s, t->position(), angle, s2, color, material.get());
}

}  // namespace engine
