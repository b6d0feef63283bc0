/*
 * Turns shape names into TileShape values and covers marked grid cells with rectangles. MergeCells
 * scans row by row and records claimed cells in a mask, so no cell is covered twice.
 */
#include "engine/tiles/TileGrid.h"

namespace engine {

bool ParseTileShape(const std::string& name, TileShape& out) {
  struct Named {
    const char* name;
    TileShape shape;
  };
  static constexpr Named kShapes[] = {{"box", TileShape::Box},
                                      {"slopeUp", TileShape::SlopeUp},
                                      {"slopeDown", TileShape::SlopeDown},
                                      {"none", TileShape::None}};
  for (const Named& n : kShapes)
    if (name == n.name) {
      out = n.shape;
      return true;
    }
  return false;
}

std::vector<CellRect> MergeCells(int width, int height, const std::vector<uint8_t>& marked) {
  std::vector<CellRect> out;
  // A non-positive size or a mask shorter than the grid gives no rectangles. The product is taken
  // in size_t so that it cannot overflow int.
  if (width <= 0 || height <= 0 || marked.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return out;
  std::vector<uint8_t> taken(marked.size(), 0);
  auto at = [width](int c, int r) { return static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c); };
  auto open = [&](int c, int r) { return marked[at(c, r)] && !taken[at(c, r)]; };
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      if (!open(c, r)) continue;
      int cols = 1;
      while (c + cols < width && open(c + cols, r)) ++cols;
      int rows = 1;
      // With rows 110 and 111 the first run is 2 wide and grows to 2 rows, which leaves the last
      // cell as a 1x1 rectangle.
      for (bool whole = true; whole && r + rows < height;) {
        for (int k = 0; k < cols && whole; ++k) whole = open(c + k, r + rows);
        if (whole) ++rows;
      }
      for (int y = r; y < r + rows; ++y)
        for (int x = c; x < c + cols; ++x) taken[at(x, y)] = 1;
      out.push_back({c, r, cols, rows});
      c += cols - 1;
    }
  }
  return out;
}

}  // namespace engine
