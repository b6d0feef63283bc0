#pragma once
// A grid of tiles from a palette of sprites: a level's ground, walls and
// decoration authored as a few rows of characters. The object's position is
// the grid's top-left corner; cell (c, r) covers x in [x0 + c*cellSize,
// x0 + (c+1)*cellSize] and y in [y0 - (r+1)*cellSize, y0 - r*cellSize], and
// its sprite is drawn centred on it. ' ' and '.' are empty cells.
//
// Drawn in one pass over the cells the camera sees, at the layer's sorting
// layer and order. At its creation step the layer builds its colliders: a
// child object per (layer, tag) of its solid palette entries, whose full
// cells are merged into as few boxes as the shape allows and whose slopes
// join as triangles. The layer's scale sizes the cells (keep it positive);
// rotation is not drawn.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/render/MaterialMask.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tiles/TileCollider2D.h"
#include "engine/tiles/TileGrid.h"

namespace engine {

class Camera;

struct TileEntry {
  Ref<Sprite> sprite;             // none: an invisible cell (a solid one still collides)
  std::string shape = "box";      // box, slopeUp, slopeDown or none
  std::string layer = "Ground";   // object layer of the colliders of a solid entry
  std::string tag = "Untagged";   // their tag
  bool flipX = false;             // the sprite mirrored (one slope picture for both sides)
  Vector2 offset;                 // world units from the cell's centre (grass sitting on the cell's floor)
  void Fields(FieldSet& f);
};

class TileLayer : public Renderer {
 public:
  float cellSize = 1;                      // world units per cell, more than 0
  std::map<std::string, TileEntry> palette;  // one character each
  std::vector<std::string> rows;           // top to bottom, all of one length
  Color color = Color::white();            // tints every tile of the layer

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void Draw(RenderContext& context) override;

  int width() const;
  int height() const { return static_cast<int>(rows.size()); }
  // The palette entry of a cell; nullptr for an empty cell or one outside the grid.
  const TileEntry* At(int col, int row) const;
  // The colliders built at the creation step, one per (layer, tag).
  std::vector<TileCollider2D*> colliders() const;

 private:
  struct Kind {
    const TileEntry* entry;
    TileShape shape;
  };
  // How a kind shows in this draw.
  struct Look {
    MaskedPicture pic;
    float w = 0, h = 0;    // frame pixels
    float dx = 0, dy = 0;  // from the cell's centre, frame pixels
    bool flipX = false;
  };
  static constexpr int16_t kEmpty = -1;
  void Compile();
  void BuildColliders();
  std::vector<std::pair<std::string, std::string>> Groups(std::vector<int>& groupOf) const;
  void ShapesOf(int group, const std::vector<int>& groupOf, std::vector<TileCollider2D::Box>& boxes,
                std::vector<TileCollider2D::Triangle>& slopes) const;
  void CheckRows(LoadContext& ctx) const;
  CellRect CellsInView(const Camera& camera, Vector3 origin, Vector2 cell) const;
  void PrepareLooks(float framePixelsPerUnit, Vector2 scale);
  void CheckPalette(LoadContext& ctx) const;

  std::vector<Kind> kinds_;
  std::vector<Look> looks_;  // kept between draws: no allocation per frame
  std::array<int16_t, 256> kindOf_{};  // by character
  std::vector<int16_t> cells_;         // kind per cell, row-major; kEmpty for none
  int width_ = 0;
  int reach_ = 0;  // cells a sprite may stick out of its own, for culling
  bool compiled_ = false;
};

}  // namespace engine
