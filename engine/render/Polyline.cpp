#include "engine/render/Polyline.h"

namespace engine {

void AppendPolyline(std::vector<Vector2> pts, const PolylineStyle& style, std::vector<Vertex>& verts,
                    std::vector<int>& idx) {
  if (pts.size() < 2) return;
  if (style.closed) pts.push_back(pts.front());
  const size_t m = pts.size();
  std::vector<float> along(m, 0);
  for (size_t i = 1; i < m; ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i], pts[i - 1]);
  const float total = along.back() > 0 ? along.back() : 1;
  const int base = static_cast<int>(verts.size());
  for (size_t i = 0; i < m; ++i) {
    // The closing point of a loop bends toward the second point, like the first.
    Vector2 prev = pts[i == 0 ? (style.closed ? m - 2 : 0) : i - 1];
    Vector2 next = pts[i + 1 == m ? (style.closed ? 1 : m - 1) : i + 1];
    Vector2 dir = (next - prev).Normalized();
    if (dir == Vector2{}) dir = {1, 0};
    Vector2 normal{-dir.y, dir.x};
    float t = along[i] / total;
    float half = Mathf::Lerp(style.startWidth, style.endWidth, t) * 0.5f;
    Color c = Color::Lerp(style.startColor, style.endColor, t);
    verts.push_back({pts[i] + normal * half, c, {}});
    verts.push_back({pts[i] - normal * half, c, {}});
    if (i > 0) {
      int a = base + static_cast<int>(2 * i - 2);
      idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
}

}  // namespace engine
