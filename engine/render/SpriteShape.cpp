/*
 * Edits a spline, samples it into a polyline, and fills and outlines that polyline. Each edit
 * through a Spline method raises version_, which Rebuild compares to decide whether the cached
 * outline and triangles are stale. Draw maps the cached local outline to frame pixels on each
 * call, so moving the object needs no rebuild. The cached triangles serve fillTriangles() and tell
 * Draw whether there is an area to fill; the fill itself is cut into strips from the mapped
 * outline.
 */
#include "engine/render/SpriteShape.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/Log.h"

namespace engine {

void SplinePoint::Fields(FieldSet& f) {
  f("position", position);
  f("leftTangent", leftTangent);
  f("rightTangent", rightTangent);
  f("mode", mode);
  f("corner", corner);
}

void Spline::Fields(FieldSet& f) {
  f("isOpenEnded", isOpenEnded);
  f("points", points_);
  // The field set is handed points_ directly, past the setters, so the version is raised here for
  // Rebuild to notice.
  ++version_;
}

// Guards the indexed accessors: a bad index is logged, then setters change nothing and getters
// return a default value.
bool Spline::Check(int index, const char* what) const {
  if (index >= 0 && index < GetPointCount()) return true;
  Log::Error("Spline: {} at index {} out of range (point count {})", what, index, GetPointCount());
  return false;
}

Vector3 Spline::GetPosition(int i) const { return Check(i, "GetPosition") ? points_[size_t(i)].position : Vector3{}; }
void Spline::SetPosition(int i, Vector3 p) {
  if (!Check(i, "SetPosition")) return;
  points_[size_t(i)].position = p;
  ++version_;
}
void Spline::SetPositions(std::span<const int> indices, std::span<const Vector3> positions) {
  const size_t n = std::min(indices.size(), positions.size());
  // Going through SetPositionsBy raises the version once for the whole batch. If the lists differ
  // in length, the surplus of the longer one is ignored.
  SetPositionsBy(indices.first(n), [positions](size_t k) { return positions[k]; });
}
void Spline::InsertPointAt(int i, Vector3 p) {
  // Check would refuse an index equal to the point count, which is valid here and appends.
  if (i < 0 || i > GetPointCount()) {
    Log::Error("Spline: InsertPointAt index {} out of range (point count {})", i, GetPointCount());
    return;
  }
  // The new point starts Linear with zero tangents, so its own end of both adjoining segments has
  // no curve handle.
  SplinePoint point;
  point.position = p;
  points_.insert(points_.begin() + i, point);
  ++version_;
}
void Spline::RemovePointAt(int i) {
  if (!Check(i, "RemovePointAt")) return;
  points_.erase(points_.begin() + i);
  ++version_;
}
void Spline::Clear() {
  points_.clear();
  ++version_;
}
Vector3 Spline::GetLeftTangent(int i) const { return Check(i, "GetLeftTangent") ? points_[size_t(i)].leftTangent : Vector3{}; }
void Spline::SetLeftTangent(int i, Vector3 t) {
  if (!Check(i, "SetLeftTangent")) return;
  points_[size_t(i)].leftTangent = t;
  ++version_;
}
Vector3 Spline::GetRightTangent(int i) const {
  return Check(i, "GetRightTangent") ? points_[size_t(i)].rightTangent : Vector3{};
}
void Spline::SetRightTangent(int i, Vector3 t) {
  if (!Check(i, "SetRightTangent")) return;
  points_[size_t(i)].rightTangent = t;
  ++version_;
}
ShapeTangentMode Spline::GetTangentMode(int i) const {
  return Check(i, "GetTangentMode") ? points_[size_t(i)].mode : ShapeTangentMode::Linear;
}
void Spline::SetTangentMode(int i, ShapeTangentMode m) {
  if (!Check(i, "SetTangentMode")) return;
  points_[size_t(i)].mode = m;
  ++version_;
}
bool Spline::GetCorner(int i) const { return Check(i, "GetCorner") && points_[size_t(i)].corner; }
void Spline::SetCorner(int i, bool c) {
  if (!Check(i, "SetCorner")) return;
  points_[size_t(i)].corner = c;
  ++version_;
}

std::vector<Vector2> Spline::Sample(int detail) const {
  std::vector<Vector2> out;
  const size_t n = points_.size();
  if (n == 0) return out;
  detail = std::max(detail, 1);
  // A closed spline has one more segment, from the last point back to the first: 4 points give 3
  // segments open and 4 closed. A single point has none.
  const size_t segments = isOpenEnded ? n - 1 : (n > 1 ? n : 0);
  for (size_t s = 0; s < segments; ++s) {
    const SplinePoint& a = points_[s];
    const SplinePoint& b = points_[(s + 1) % n];
    Vector2 p0 = a.position, p3 = b.position;
    // Tangents are offsets from their point. A Linear point ignores its stored tangent and puts
    // the handle on the point itself.
    Vector2 p1 = a.mode == ShapeTangentMode::Linear ? p0 : p0 + Vector2(a.rightTangent);
    Vector2 p2 = b.mode == ShapeTangentMode::Linear ? p3 : p3 + Vector2(b.leftTangent);
    out.push_back(p0);
    if (p1 == p0 && p2 == p3) continue;  // a straight segment
    // k starts at 1 because p0 is already in, and stops before detail because the next segment
    // adds p3. With detail 8 a curved segment gives p0 and 7 points between.
    for (int k = 1; k < detail; ++k) {
      float t = float(k) / float(detail), u = 1 - t;
      out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
  }
  // No segment adds the end of an open spline, nor a lone point. A closed outline does not repeat
  // its first point.
  if (isOpenEnded || n == 1) out.push_back(points_.back().position);
  return out;
}

// ---- triangulation ----

namespace {
// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on the border count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

std::vector<int> TriangulatePolygon(const std::vector<Vector2>& poly) {
  std::vector<int> out;
  std::vector<int> v;
  // v holds indices into poly, so the result refers to the caller's points even though repeated
  // neighbours, including a last point equal to the first, are dropped.
  for (int i = 0; i < static_cast<int>(poly.size()); ++i)
    if (v.empty() || !(poly[size_t(i)] == poly[size_t(v.back())])) v.push_back(i);
  if (v.size() > 1 && poly[size_t(v.front())] == poly[size_t(v.back())]) v.pop_back();
  if (v.size() < 3) return out;
  float area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    Vector2 a = poly[size_t(v[i])], b = poly[size_t(v[(i + 1) % v.size()])];
    // Sums to twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2, and -2 in
    // reverse order.
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(v.begin(), v.end());  // counter-clockwise from here on

  // Counts corners rejected in a row. A full round without an ear ends the loop, so a polygon that
  // crosses itself cannot hang it and may come back partly triangulated.
  size_t guard = 0;
  size_t i = 0;
  while (v.size() > 3 && guard < v.size()) {
    const size_t n = v.size();
    int ia = v[(i + n - 1) % n], ib = v[i % n], ic = v[(i + 1) % n];
    Vector2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
    const float turn = Cross(a, b, c);
    if (std::fabs(turn) < 1e-9f) {
      // b lies on the line through its neighbours: it adds no area.
      v.erase(v.begin() + static_cast<long>(i % n));
      guard = 0;
      if (i >= v.size()) i = 0;
      continue;
    }
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      int ip = v[k];
      // The ear's own corners lie on its border and would otherwise block it.
      if (ip == ia || ip == ib || ip == ic) continue;
      if (InTriangle(poly[size_t(ip)], a, b, c)) ear = false;
    }
    if (ear) {
      // For a counter-clockwise square the first ear is (3, 0, 1), which leaves 1, 2, 3 for the
      // last triangle below.
      out.insert(out.end(), {ia, ib, ic});
      v.erase(v.begin() + static_cast<long>(i % n));
      // Removing a corner can turn others into ears, so the round starts afresh.
      guard = 0;
      if (i >= v.size()) i = 0;
    } else {
      i = (i + 1) % n;
      ++guard;
    }
  }
  if (v.size() == 3 && Cross(poly[size_t(v[0])], poly[size_t(v[1])], poly[size_t(v[2])]) > 0)
    out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

namespace {
struct Edge {
  Vector2 a, b;  // a.x < b.x
  float YAt(float x) const {
    // Returning the ends exactly, without interpolating, lets neighbouring strips meet at
    // identical points and leaves no rounding gap.
    if (x == a.x) return a.y;
    if (x == b.x) return b.y;
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
};
}  // namespace

void AppendVerticalStrips(std::span<const Vector2> polygon, Color color, std::vector<Vertex>& vertices,
                          std::vector<int>& indices) {
  std::vector<Edge> edges;
  std::vector<float> xs;
  for (size_t i = 0; i < polygon.size(); ++i) {
    Vector2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    xs.push_back(p.x);
    // Vertical edges span no strip and would divide by zero in YAt; their x still makes a cut.
    if (p.x != q.x) edges.push_back(p.x < q.x ? Edge{p, q} : Edge{q, p});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<int> second;
  std::vector<const Edge*> crossing;
  for (size_t s = 0; s + 1 < xs.size(); ++s) {
    const float x0 = xs[s], x1 = xs[s + 1], mid = (x0 + x1) / 2;
    crossing.clear();
    for (const Edge& e : edges)
      if (e.a.x <= x0 && e.b.x >= x1) crossing.push_back(&e);
    // Sorted at the middle because edges can meet at a strip's side. In the triangle (0,0), (4,0),
    // (2,3) both edges of the first strip have y = 0 at x = 0, but 0 and 1.5 at x = 1.
    std::sort(crossing.begin(), crossing.end(), [mid](auto* l, auto* r) { return l->YAt(mid) < r->YAt(mid); });
    // Inside lies between the first and second edge, the third and fourth, and so on.
    for (size_t k = 0; k + 1 < crossing.size(); k += 2) {
      // Indices count from what `vertices` already holds, so several fills can share one buffer.
      const int base = static_cast<int>(vertices.size());
      vertices.push_back({{x0, crossing[k]->YAt(x0)}, color, {}});
      vertices.push_back({{x0, crossing[k + 1]->YAt(x0)}, color, {}});
      vertices.push_back({{x1, crossing[k + 1]->YAt(x1)}, color, {}});
      vertices.push_back({{x1, crossing[k]->YAt(x1)}, color, {}});
      indices.insert(indices.end(), {base, base + 1, base + 2});
      second.insert(second.end(), {base, base + 2, base + 3});
    }
  }
  indices.insert(indices.end(), second.begin(), second.end());
}

// ---- the shape ----

void SpriteShapeController::Fields(FieldSet& f) {
  Renderer::Fields(f);
  f("spline", spline);
  f("fillColor", fillColor);
  f("outlineColor", outlineColor);
  f("outlineWidth", outlineWidth);
  f("splineDetail", splineDetail);
}

void SpriteShapeController::Rebuild() {
  // isOpenEnded is a public field that can change without raising the version, so it is compared
  // separately.
  if (builtVersion_ == spline.version() && builtDetail_ == splineDetail && builtOpen_ == spline.isOpenEnded) return;
  builtVersion_ = spline.version();
  builtDetail_ = splineDetail;
  builtOpen_ = spline.isOpenEnded;
  outline_ = spline.Sample(splineDetail);
  triangles_ = spline.isOpenEnded ? std::vector<int>{} : TriangulatePolygon(outline_);
}

const std::vector<Vector2>& SpriteShapeController::outline() {
  Rebuild();
  return outline_;
}

const std::vector<int>& SpriteShapeController::fillTriangles() {
  Rebuild();
  return triangles_;
}

void SpriteShapeController::Draw(RenderContext& context) {
  Rebuild();
  if (outline_.size() < 2) return;
  Transform* t = transform();
  std::vector<Vector2> frame;
  frame.reserve(outline_.size());
  for (Vector2 p : outline_) frame.push_back(context.ToFrame(t->TransformPoint(p)));
  // The fill goes first so that the outline is drawn over it.
  if (!triangles_.empty() && fillColor.a > 0) {
    std::vector<Vertex> verts;
    std::vector<int> idx;
    AppendVerticalStrips(frame, fillColor, verts, idx);
    context.graphics.DrawTriangles(nullptr, verts, idx);
  }
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // World units become pixels using the vertical scale only, so a horizontal stretch does not
    // thicken the line.
    float w = outlineWidth * std::fabs(t->lossyScale().y) * context.pixelsPerUnit();
    std::vector<Vertex> verts;
    std::vector<int> idx;
    AppendPolyline(frame, {w, w, outlineColor, outlineColor, !spline.isOpenEnded}, verts, idx);
    context.graphics.DrawTriangles(nullptr, verts, idx);
  }
}

}  // namespace engine
