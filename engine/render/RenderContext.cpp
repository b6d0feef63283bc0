/*
 * Places a sprite in the frame of one camera: world units become pixels, the pivot becomes an
 * offset from the picture's top-left corner, and the result goes to the graphics as one textured
 * rectangle.
 */
#include "engine/render/RenderContext.h"

#include <cmath>

#include "engine/render/MaterialMask.h"
#include "engine/render/Sprite.h"

namespace engine {

RenderContext::RenderContext(Graphics& g, const Camera& cam) : graphics(g), camera(cam), ppu_(cam.pixelsPerUnit()) {}

void RenderContext::DrawSprite(const Sprite& sprite, Vector3 position, float angle, Vector2 scale, Color tint,
                               const Material* material, BlendMode blend) {
  if (scale.x == 0 || scale.y == 0 || sprite.pixelsPerUnit <= 0) return;
  MaskedPicture pic = MaskSprite(sprite, material);
  if (!pic.texture) return;
  // The size comes from the sprite's own rect, not from the masked picture's. A rect 32 wide at 16
  // pixels per unit, scaled by 2 under a camera of 50 pixels per unit, is 32 / 16 * 2 * 50 = 200
  // pixels wide.
  const float w = sprite.rect.w / sprite.pixelsPerUnit * std::fabs(scale.x) * ppu_;
  const float h = sprite.rect.h / sprite.pixelsPerUnit * std::fabs(scale.y) * ppu_;
  const bool flipX = scale.x < 0, flipY = scale.y < 0;
  // The pivot's offset from the picture's top-left corner, after mirroring.
  const float ox = (flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
  // The pivot counts upward but the frame downward, so it is the unmirrored case that takes 1 - y.
  const float oy = (flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * h;
  const Vector2 at = ToFrame(position);
  // Skip what lies wholly outside the frame (the radius covers any rotation).
  const float reach = std::max(w, h) * 1.5f;
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > graphics.width() || at.y - reach > graphics.height())
    return;
  DrawOptions o;
  o.tint = tint;
  // Angles are counter-clockwise in the world; the sign turns with the frame's downward y axis.
  o.angle = -angle;
  o.origin = {ox / w, oy / h};
  o.flipX = flipX;
  o.flipY = flipY;
  o.blend = blend;
  const IntRect& r = pic.rect;
  graphics.DrawTexture(*pic.texture, RectF{float(r.x), float(r.y), float(r.w), float(r.h)},
                       RectF{at.x - ox, at.y - oy, w, h}, o);
}

}  // namespace engine
