#pragma once
// Triangles of a thick polyline in frame pixels, its width and colour
// running linearly from start to end along its length.
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

struct PolylineStyle {
  float startWidth = 1, endWidth = 1;  // pixels
  Color startColor = Color::white(), endColor = Color::white();
  bool closed = false;
};

void AppendPolyline(std::vector<Vector2> points, const PolylineStyle& style, std::vector<Vertex>& vertices,
                    std::vector<int>& indices);

}  // namespace engine
