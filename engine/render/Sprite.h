#pragma once
// A sprite: a rect of a texture with a pivot and a scale in pixels per world
// unit. Loaded by name (`Assets::Load<Sprite>("hero_idle")`) from
// data/sprites/<name>.sprite.txt (a text pixel grid, or a PNG with its pivot
// and scale; format in SpriteText.cpp), else data/sprites/<name>.png (pivot at
// the centre, 100 pixels per unit).
#include <map>
#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Math.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  IntRect rect;                  // texture pixels, origin top-left
  Vector2 pivot{0.5f, 0.5f};     // fraction of the rect, origin bottom-left: (0.5, 0) is the bottom centre
  float pixelsPerUnit = 100;

  static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture> texture, IntRect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);
  // A sprite over a whole image.
  static std::unique_ptr<Sprite> FromImage(Image image, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  // Size in world units.
  Vector2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  // The sprite's world-space rectangle relative to its pivot, at scale 1:
  // min corner (left, bottom) and max corner (right, top).
  Vector2 boundsMin() const { return {-pivot.x * size().x, -pivot.y * size().y}; }
  Vector2 boundsMax() const { return {(1 - pivot.x) * size().x, (1 - pivot.y) * size().y}; }
  // Whether every visible pixel of the rect is one and the same colour (set
  // in `colour`): nothing but an outline reads, like a test box. A sprite
  // with no visible pixel is not flat.
  bool IsOneFlatColour(Color* colour = nullptr) const;
};

// The data check's message for a tile, character or prop frame of one flat
// colour, or "" when `sprite` is shaded.
std::string FlatColourFault(const Sprite& sprite);

// The file a sprite name is read from (data/sprites/...), for messages and checks.
std::string SpritePath(const std::string& name);

// Colours by name: the game palette (data/sprites/Palette.txt) that the art shares.
using NamedColours = std::map<std::string, Color>;
// The file of the game palette, for messages and checks.
std::string GamePalettePath();
// Reads a palette text; errors name `file` and the line.
bool ParseNamedColours(const std::string& text, const std::string& file, NamedColours& out, std::string& error);
// The content folder's game palette, read once per folder (empty when the
// folder has none); false with `error` when its file is malformed.
bool LoadGamePalette(const NamedColours*& out, std::string& error);

// Parses a .sprite.txt text; errors name `file` and the line. Palette entries
// may name colours of `named`.
std::unique_ptr<Sprite> ParseSpriteText(const std::string& text, const std::string& file, std::string& error,
                                        const NamedColours* named = nullptr);
std::unique_ptr<Sprite> LoadSpriteFile(const std::string& name, std::string& error);

}  // namespace engine
