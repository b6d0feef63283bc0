#pragma once
// The plain geometry of a tile grid: the shapes a cell can have and the
// merging of full cells into few rectangles.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TileShape { Box, SlopeUp, SlopeDown, None };

// The authored name of a shape ("box", "slopeUp", "slopeDown", "none"); false for any other.
bool ParseTileShape(const std::string& name, TileShape& out);
inline constexpr const char* kTileShapeNames = "box, slopeUp, slopeDown or none";
inline bool IsSolid(TileShape s) { return s != TileShape::None; }

// Whole cells: the first column and row (rows counted downward) and how many of each.
struct CellRect {
  int col = 0, row = 0, cols = 0, rows = 0;
  bool operator==(const CellRect&) const = default;
};

// The marked cells of a `width` x `height` grid (row-major, non-zero =
// marked) as few axis-aligned rectangles, greedily: each run along a row,
// from its first free marked cell, grows down while every cell below it is
// marked and free. Every marked cell lies in exactly one rectangle.
std::vector<CellRect> MergeCells(int width, int height, const std::vector<uint8_t>& marked);

}  // namespace engine
