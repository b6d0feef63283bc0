/*
 * Turns a list of points into a strip of triangles appended to the caller's vertex and index
 * lists. Each point gives two vertices, one on either side of the line, and each segment joins its
 * two pairs with two triangles. What the lists already hold is kept.
 */
#include "engine/render/Polyline.h"

#include <algorithm>

namespace engine {

void AppendPolyline(std::vector<Vector2> pts, const PolylineStyle& style, std::vector<Vertex>& verts,
                    std::vector<int>& idx) {
  if (pts.size() < 2) return;
  // The repeated first point gives a loop its closing segment, so m - 1 segments are drawn either
  // way.
  if (style.closed) pts.push_back(pts.front());
  const size_t m = pts.size();
  std::vector<float> along(m, 0);
  for (size_t i = 1; i < m; ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i], pts[i - 1]);
  // Points that all coincide have no length; 1 avoids dividing by zero.
  const float total = along.back() > 0 ? along.back() : 1;
  const int base = static_cast<int>(verts.size());
  auto normalOf = [](Vector2 a, Vector2 b) {
    Vector2 d = (b - a).Normalized();
    return Vector2{-d.y, d.x};
  };
  for (size_t i = 0; i < m; ++i) {
    // The closing point of a loop joins the first segment, like the first point.
    bool hasPrev = i > 0 || style.closed, hasNext = i + 1 < m || style.closed;
    // The closing point repeats the first, so the one before it is m - 2 and the one after it is
    // 1.
    Vector2 prev = pts[i == 0 ? m - 2 : i - 1], next = pts[i + 1 == m ? 1 : i + 1];
    Vector2 n1 = hasPrev ? normalOf(prev, pts[i]) : Vector2{}, n2 = hasNext ? normalOf(pts[i], next) : Vector2{};
    if (n1 == Vector2{}) n1 = n2;
    if (n2 == Vector2{}) n2 = n1;
    // A mitred joint keeps the width through a bend (capped for sharp bends).
    Vector2 normal = (n1 + n2).Normalized();
    if (normal == Vector2{}) normal = n1 == Vector2{} ? Vector2{0, 1} : n1;
    // At a right angle the dot product is about 0.71 and the joint widens 1.41 times; the 0.5
    // floor caps it at 2.
    float miter = 1.0f / std::max(Vector2::Dot(normal, n1 == Vector2{} ? normal : n1), 0.5f);
    float t = along[i] / total;
    float half = Mathf::Lerp(style.startWidth, style.endWidth, t) * 0.5f * miter;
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
