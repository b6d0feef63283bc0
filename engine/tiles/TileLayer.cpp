/*
 * Checks an authored tile grid as it loads, compiles it to a kind number per cell, and from those
 * numbers builds colliders and draws sprites. Awake compiles first and then builds one child
 * collider object per layer and tag; Draw compiles only if that has not happened yet. Both work
 * from kinds_, cells_ and width_, which are snapshots that later edits to the palette or rows do
 * not refresh. Rows count downward while world y grows upward, so row offsets are subtracted from
 * y.
 */
#include "engine/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/MaterialMask.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Tags.h"
#include "engine/tiles/TileCollider2D.h"

namespace engine {
namespace {

bool IsEmptyCell(char ch) { return ch == ' ' || ch == '.'; }

std::string Quoted(char ch) { return std::string("'") + ch + "'"; }

}  // namespace

void TileEntry::Fields(FieldSet& f) {
  f("sprite", sprite);
  f("shape", shape);
  f("layer", layer);
  f("tag", tag);
  f("flipX", flipX);
  f("offset", offset);
}

void TileLayer::Fields(FieldSet& f) {
  Renderer::Fields(f);
  f("cellSize", cellSize);
  f("palette", palette);
  f("rows", rows);
  f("color", color);
}

void TileLayer::OnLoaded(LoadContext& ctx) {
  Renderer::OnLoaded(ctx);
  // Written as a negated test so that NaN is refused too.
  if (!(cellSize > 0)) ctx.Error("cellSize", "must be more than 0");
  CheckPalette(ctx);
  CheckRows(ctx);
}

void TileLayer::CheckPalette(LoadContext& ctx) const {
  for (const auto& [key, e] : palette) {
    const std::string at = "palette." + key;
    // The cast matters where char is signed: a byte above 127 would be negative there and pass the
    // comparison.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) > 127) {
      ctx.Error(at, "a palette key is one plain character");
      continue;
    }
    if (IsEmptyCell(key[0])) {
      ctx.Error(at, Quoted(key[0]) + " is always an empty cell");
      continue;
    }
    TileShape shape;
    if (!ParseTileShape(e.shape, shape)) {
      ctx.Error(at + ".shape", "unknown shape '" + e.shape + "' (" + kTileShapeNames + ")");
      continue;
    }
    // Only solid entries get colliders, so the layer and tag of a "none" entry are not checked.
    if (!IsSolid(shape)) continue;
    if (Layers::NameToLayer(e.layer) < 0) ctx.Error(at + ".layer", "unknown layer '" + e.layer + "'");
    if (!Tags::IsKnown(e.tag)) ctx.Error(at + ".tag", "unknown tag '" + e.tag + "'");
  }
}

void TileLayer::CheckRows(LoadContext& ctx) const {
  // An empty grid is allowed, and rows.front() below needs at least one row.
  if (rows.empty()) return;
  const size_t w = rows.front().size();
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string at = "rows[" + std::to_string(r) + "]";
    // A row of the wrong length is reported and still has its characters checked, so one load
    // shows both kinds of error.
    if (rows[r].size() != w)
      ctx.Error(at, "is " + std::to_string(rows[r].size()) + " characters long, rows[0] is " + std::to_string(w) +
                        ": every row must be as long");
    std::string reported;  // each unknown character once per row
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const char ch = rows[r][c];
      if (IsEmptyCell(ch) || palette.count(std::string(1, ch)) || reported.find(ch) != std::string::npos) continue;
      reported += ch;
      ctx.Error(at, "character " + Quoted(ch) + " at column " + std::to_string(c) + " is not in the palette");
    }
  }
}

int TileLayer::width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }

// The grid as kinds per cell, for drawing and building. Cells a load check
// would have refused (unknown characters, a bad shape) count as empty.
void TileLayer::Compile() {
  compiled_ = true;
  kinds_.clear();
  // Zero is a valid kind number, so characters without a palette entry must be set to kEmpty
  // explicitly.
  kindOf_.fill(kEmpty);
  reach_ = 0;
  for (const auto& [key, e] : palette) {
    TileShape shape;
    if (key.size() != 1 || IsEmptyCell(key[0]) || !ParseTileShape(e.shape, shape)) continue;
    kindOf_[static_cast<unsigned char>(key[0])] = static_cast<int16_t>(kinds_.size());
    // The kind keeps a pointer into the palette map, so its entry must not be erased while the
    // kind is in use.
    kinds_.push_back({&e, shape});
    if (const Sprite* s = e.sprite.get(); s && cellSize > 0) {
      const Vector2 size = s->size();
      const float off = std::max(std::fabs(e.offset.x), std::fabs(e.offset.y));
      // How far the sprite sticks out past one side of its cell, in cells. A sprite 3 units wide
      // in cells of 1 gives (3 - 1) / 2 = 1; an offset of 0.5 makes it 1.5, which rounds up to a
      // reach of 2. A sprite smaller than its cell can come out negative and counts as 0.
      const float over = (std::max(size.x, size.y) / cellSize - 1) / 2 + off / cellSize;
      reach_ = std::max(reach_, static_cast<int>(std::ceil(std::max(over, 0.0f))));
    }
  }
  // The stored width is the stride of cells_, while height() reads rows directly; the row count
  // must therefore stay the same for as long as cells_ is used.
  width_ = width();
  cells_.assign(static_cast<size_t>(width_) * rows.size(), kEmpty);
  // A row shorter than the first leaves its remaining cells empty, and a longer one is cut off at
  // width_.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(width_); ++c)
      cells_[r * static_cast<size_t>(width_) + c] = kindOf_[static_cast<unsigned char>(rows[r][c])];
}

// Reads rows and palette directly, so it works before Compile. The column is tested against that
// row's own length, which keeps uneven rows in bounds.
const TileEntry* TileLayer::At(int col, int row) const {
  if (row < 0 || row >= height() || col < 0 || col >= static_cast<int>(rows[static_cast<size_t>(row)].size()))
    return nullptr;
  auto it = palette.find(std::string(1, rows[static_cast<size_t>(row)][static_cast<size_t>(col)]));
  return it == palette.end() ? nullptr : &it->second;
}

void TileLayer::Awake() {
  // Has to come first, because BuildColliders reads kinds_, cells_ and width_.
  Compile();
  BuildColliders();
}

std::vector<TileCollider2D*> TileLayer::colliders() const {
  std::vector<TileCollider2D*> out;
  // Looks at direct children only and takes at most one collider from each.
  for (Transform* child : transform()->children())
    if (auto* c = child->gameObject()->GetComponent<TileCollider2D>()) out.push_back(c);
  return out;
}

// The groups in palette order, one per (layer, tag) of the solid entries; `groupOf` gets each kind's group (-1: none).
std::vector<std::pair<std::string, std::string>> TileLayer::Groups(std::vector<int>& groupOf) const {
  std::vector<std::pair<std::string, std::string>> groups;
  groupOf.assign(kinds_.size(), -1);
  for (size_t k = 0; k < kinds_.size(); ++k) {
    if (!IsSolid(kinds_[k].shape)) continue;
    std::pair<std::string, std::string> key{kinds_[k].entry->layer, kinds_[k].entry->tag};
    auto it = std::find(groups.begin(), groups.end(), key);
    // For a pair not seen before, the iterator is at the end, so this is the index that the
    // push_back below will give it.
    groupOf[k] = static_cast<int>(it - groups.begin());
    if (it == groups.end()) groups.push_back(std::move(key));
  }
  return groups;
}

// One group's cells in the layer's space: its full cells merged into boxes, its slopes as triangles.
void TileLayer::ShapesOf(int group, const std::vector<int>& groupOf, std::vector<TileCollider2D::Box>& boxes,
                         std::vector<TileCollider2D::Triangle>& slopes) const {
  const float s = cellSize;
  std::vector<uint8_t> full(cells_.size(), 0);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int16_t k = cells_[i];
    if (k == kEmpty || groupOf[static_cast<size_t>(k)] != group) continue;
    const int c = static_cast<int>(i % static_cast<size_t>(width_)), r = static_cast<int>(i / static_cast<size_t>(width_));
    // The cell's edges relative to the layer's origin: column 2, row 1 with cellSize 1 spans x 2
    // to 3 and y -2 to -1.
    const float x0 = c * s, x1 = (c + 1) * s, y0 = -(r + 1) * s, y1 = -r * s;
    switch (kinds_[static_cast<size_t>(k)].shape) {
      case TileShape::Box: full[i] = 1; break;
      // Rises to the right, with the upright side on x1. Both slopes list their corners
      // counter-clockwise.
      case TileShape::SlopeUp: slopes.push_back({Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}}); break;
      case TileShape::SlopeDown: slopes.push_back({Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x0, y1}}); break;
      case TileShape::None: break;
    }
  }
  // Box centres lie at the middle of the merged cells: column 2, row 0, 3 wide and 1 high with
  // cellSize 1 gives centre (3.5, -0.5) and size 3 by 1.
  for (const CellRect& m : MergeCells(width_, height(), full))
    boxes.push_back({{(m.col + m.cols * 0.5f) * s, -(m.row + m.rows * 0.5f) * s}, {m.cols * s, m.rows * s}});
}

void TileLayer::BuildColliders() {
  // A copy of a layer's tree brings the original's (empty) collider objects along.
  for (TileCollider2D* old : colliders()) {
    // The loop walks the list that colliders() returned by value, so changes to the layer's
    // children do not disturb it.
    old->gameObject()->SetActive(false);
    Destroy(old->gameObject());
  }
  // Tested after the old colliders are removed, so a layer without cells ends up with none. A zero
  // width_ would also be a zero divisor in ShapesOf.
  if (!(cellSize > 0) || width_ == 0) return;
  std::vector<int> groupOf;
  const auto groups = Groups(groupOf);
  for (size_t g = 0; g < groups.size(); ++g) {
    std::vector<TileCollider2D::Box> boxes;
    std::vector<TileCollider2D::Triangle> slopes;
    ShapesOf(static_cast<int>(g), groupOf, boxes, slopes);
    GameObject* go = GameObject::Create("Tiles " + groups[g].first + " " + groups[g].second, transform());
    if (!go) return;
    go->layer = Layers::NameToLayer(groups[g].first);
    go->tag = groups[g].second;
    // With no local offset, the shapes that ShapesOf laid out in the layer's space fit the child
    // as they are.
    go->transform()->SetLocalPosition({0, 0, 0});
    auto collider = std::make_unique<TileCollider2D>();
    // The shapes go in before the component is attached, so the object never carries an empty
    // collider.
    collider->SetShapes(std::move(boxes), std::move(slopes));
    go->AddComponent(std::move(collider));
  }
}

// The cells in the camera's view, widened by how far a sprite reaches out of its cell.
CellRect TileLayer::CellsInView(const Camera& camera, Vector3 origin, Vector2 cell) const {
  const Vector3 eye = camera.transform()->position();
  const Vector2 half = camera.halfExtents();
  const int c0 = std::max(0, static_cast<int>(std::floor((eye.x - half.x - origin.x) / cell.x)) - reach_);
  const int c1 = std::min(width_, static_cast<int>(std::ceil((eye.x + half.x - origin.x) / cell.x)) + reach_);
  // Rows run down from the origin, so the top edge of the view gives the first row. With origin y
  // 0, eye y -5, half height 3 and cell height 1, the rows run from 2 up to but not including 8,
  // before the reach is added.
  const int r0 = std::max(0, static_cast<int>(std::floor((origin.y - eye.y - half.y) / cell.y)) - reach_);
  const int r1 = std::min(height(), static_cast<int>(std::ceil((origin.y - eye.y + half.y) / cell.y)) + reach_);
  // A grid wholly outside the view makes an end fall before its start; the clamp turns that into
  // zero cells.
  return {c0, r0, std::max(c1 - c0, 0), std::max(r1 - r0, 0)};
}

// Each kind's picture once per draw, through the layer's material, sized in frame pixels.
void TileLayer::PrepareLooks(float framePixelsPerUnit, Vector2 scale) {
  looks_.resize(kinds_.size());
  for (size_t k = 0; k < kinds_.size(); ++k) {
    const TileEntry& e = *kinds_[k].entry;
    const Sprite* sp = e.sprite.get();
    // Clears the picture of the previous draw, so that a kind skipped below does not show an old
    // sprite.
    looks_[k] = Look{};
    if (!sp || sp->pixelsPerUnit <= 0) continue;
    const float sx = scale.x * framePixelsPerUnit, sy = scale.y * framePixelsPerUnit;
    looks_[k].pic = MaskSprite(*sp, material.get());
    // A 32 pixel wide sprite at 16 pixels per unit is 2 units wide; at scale 1 and 50 frame pixels
    // per unit it becomes 100.
    looks_[k].w = sp->rect.w / sp->pixelsPerUnit * sx;
    looks_[k].h = sp->rect.h / sp->pixelsPerUnit * sy;
    looks_[k].dx = e.offset.x * sx;
    // Frame y grows downward, so an upward offset turns negative.
    looks_[k].dy = -e.offset.y * sy;
    looks_[k].flipX = e.flipX;
  }
}

void TileLayer::Draw(RenderContext& context) {
  // Covers a draw that comes before Awake.
  if (!compiled_) Compile();
  if (width_ == 0 || !(cellSize > 0)) return;
  const Vector3 origin = transform()->position();
  const Vector3 lossy = transform()->lossyScale();
  // Only the size of the scale counts: a negative one does not mirror the grid.
  const Vector2 scale{std::fabs(lossy.x), std::fabs(lossy.y)};
  const Vector2 cell{cellSize * scale.x, cellSize * scale.y};
  // CellsInView divides by the cell size, so a zero scale must stop here.
  if (cell.x <= 0 || cell.y <= 0) return;
  const CellRect view = CellsInView(context.camera, origin, cell);
  if (view.cols == 0 || view.rows == 0) return;
  const float ppu = context.pixelsPerUnit();
  PrepareLooks(ppu, scale);
  const Vector2 at = context.ToFrame(origin);
  DrawOptions o;
  o.tint = color;
  for (int r = view.row; r < view.row + view.rows; ++r) {
    const int16_t* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(width_)];
    const float rowY = at.y + (r + 0.5f) * cell.y * ppu;
    for (int c = view.col; c < view.col + view.cols; ++c) {
      // kEmpty is -1 and must not be used as an index into looks_.
      if (row[c] == kEmpty) continue;
      const Look& l = looks_[static_cast<size_t>(row[c])];
      if (!l.pic.texture) continue;
      const float cx = at.x + (c + 0.5f) * cell.x * ppu + l.dx, cy = rowY + l.dy;
      // Edges on whole pixels, so tiles of a cell's size meet without seams.
      const float left = std::round(cx - l.w / 2), top = std::round(cy - l.h / 2);
      // The size comes from the rounded edges, not from rounding the width. Two tiles 10.5 wide,
      // centred at 5.25 and 15.75, cover 0 to 11 and 11 to 21, so they share an edge.
      const RectF dest{left, top, std::round(cx + l.w / 2) - left, std::round(cy + l.h / 2) - top};
      const IntRect& src = l.pic.rect;
      // The options are shared by all the tiles of this draw, so the flip has to be set for each
      // one.
      o.flipX = l.flipX;
      context.graphics.DrawTexture(*l.pic.texture, RectF{float(src.x), float(src.y), float(src.w), float(src.h)},
                                   dest, o);
    }
  }
}

}  // namespace engine
