#pragma once
// The pixel work of the masking shaders (Dissolve, Sweep): the picture a
// sprite shows through such a material at its current parameters, made on
// the CPU from the sprite's pixels and kept for reuse.
#include <cstdint>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

struct MaskedPicture {
  const Texture* texture = nullptr;  // null: nothing shows
  IntRect rect;                      // the part of `texture` to draw
};

// The sprite's own texture and rect when the material shows it whole.
MaskedPicture MaskSprite(const Sprite& sprite, const Material* material);

// The dissolve pattern's value in [0, 1) at a pixel of a sprite (a smooth noise).
float DissolveKey(int x, int y, int width, int height);

// Forgets every masked picture (an engine reset).
void ClearMaskCache();

}  // namespace engine
