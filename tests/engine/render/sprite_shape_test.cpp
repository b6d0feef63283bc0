#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteShape.h"
#include "engine/runtime/Log.h"

namespace engine::test {
namespace {

float Area(const std::vector<Vector2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

float TrianglesArea(const std::vector<Vector2>& pts, const std::vector<int>& tri, bool* allCounterClockwise) {
  float total = 0;
  *allCounterClockwise = true;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    float a = Area({pts[size_t(tri[i])], pts[size_t(tri[i + 1])], pts[size_t(tri[i + 2])]});
    *allCounterClockwise = *allCounterClockwise && a > 0;
    total += a;
  }
  return total;
}

TEST(Triangulation, CoversConcaveAndCollinearPolygonsExactly) {
  const std::vector<std::vector<Vector2>> polygons = {
      {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},         // a U, counter-clockwise
      {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}},         // the same U, clockwise
      {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},                 // a flat top of many points
      {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}},                                 // a repeated point
  };
  for (const auto& poly : polygons) {
    bool ccw = false;
    std::vector<int> tri = TriangulatePolygon(poly);
    EXPECT_NEAR(TrianglesArea(poly, tri, &ccw), std::fabs(Area(poly)), 1e-4);
    EXPECT_TRUE(ccw);
  }
}

// The strips cover each polygon exactly (area), never overlap (so blending never doubles), and a wavy pool of many
// surface points costs a rasteriser that pays each triangle's box about its own box, where a fan cost many times it.
TEST(VerticalStrips, CoverThePolygonOnceAtTheCostOfItsBox) {
  std::vector<Vector2> pool{{0, 0}, {0, 9}};
  for (int i = 1; i < 100; ++i) pool.push_back({float(i) * 6, 9.0f + float(i % 3)});
  pool.insert(pool.end(), {{600, 9}, {600, 0}});
  const std::vector<std::vector<Vector2>> polygons = {
      {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},  // a U, two strips over one
      {{0, 0}, {4, 2}, {0, 4}, {1, 2}},                                  // an arrow head, its cut points inside edges
      {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},                  // repeated points
      pool,
  };
  for (const auto& poly : polygons) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    AppendVerticalStrips(poly, Color::white(), v, idx);
    float area = 0, boxes = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Vector2 a = v[size_t(idx[i])].position, b = v[size_t(idx[i + 1])].position;
      const Vector2 c = v[size_t(idx[i + 2])].position;
      area += std::fabs(Area({a, b, c}));
      const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
      boxes += w * (std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y}));
    }
    EXPECT_NEAR(area, std::fabs(Area(poly)), 1e-3);
    if (poly.size() > 100) {
      EXPECT_LT(boxes, 600.0f * 11 * 2);
    }
  }
}

Spline Square() {
  Spline s;
  for (Vector3 p : {Vector3{0, 0}, Vector3{2, 0}, Vector3{2, 2}, Vector3{0, 2}}) s.InsertPointAt(s.GetPointCount(), p);
  return s;
}

TEST(SplineTest, LinearPointsGiveTheirCornersAndTangentsBendTheCurve) {
  Spline s = Square();
  EXPECT_EQ(s.Sample(8), (std::vector<Vector2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));

  // Point 2 of the top edge bulges upward through its tangents.
  s.SetTangentMode(2, ShapeTangentMode::Continuous);
  s.SetTangentMode(3, ShapeTangentMode::Continuous);
  s.SetRightTangent(2, {0, 0.8f, 0});
  s.SetLeftTangent(3, {0, 0.8f, 0});
  std::vector<Vector2> pts = s.Sample(4);
  ASSERT_EQ(pts.size(), 4u + 3u);
  // The middle sample of the cubic from (2,2) via (2,2.8), (0,2.8) to (0,2): (1, 2.6).
  EXPECT_NEAR(pts[4].x, 1, 1e-5);
  EXPECT_NEAR(pts[4].y, 2.6f, 1e-5);

  s.isOpenEnded = true;
  EXPECT_EQ(s.Sample(4).back(), (Vector2{0, 2}));
}

TEST(SplineTest, PointsAreMovedInsertedAndRemovedAtRunTime) {
  Spline s = Square();
  uint64_t v = s.version();
  s.InsertPointAt(2, {3, 1, 0});
  EXPECT_EQ(s.GetPointCount(), 5);
  EXPECT_EQ(s.GetPosition(2), (Vector3{3, 1, 0}));
  EXPECT_EQ(s.GetPosition(3), (Vector3{2, 2, 0}));
  s.SetPosition(2, {4, 1, 0});
  EXPECT_EQ(s.GetPosition(2), (Vector3{4, 1, 0}));
  s.RemovePointAt(0);
  EXPECT_EQ(s.GetPosition(0), (Vector3{2, 0, 0}));
  EXPECT_GT(s.version(), v);

  LogCapture log;
  v = s.version();
  s.RemovePointAt(9);
  s.SetPosition(-1, {});
  s.InsertPointAt(6, {});
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(s.version(), v);
  EXPECT_EQ(s.GetPointCount(), 4);
}

// Many points moved in one call, in order, as SetPosition would one by one:
// an index out of range is logged and skipped, and the change counts once.
TEST(SplineTest, PointsAreMovedManyAtOnce) {
  Spline s = Square();
  const uint64_t v = s.version();
  const int indices[] = {1, 9, 3, 1};
  const Vector3 positions[] = {{5, 0, 0}, {6, 6, 0}, {0, 7, 0}, {8, 0, 0}};
  LogCapture log;
  s.SetPositions(indices, positions);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Spline: SetPosition at index 9 out of range (point count 4)"));
  EXPECT_EQ(s.GetPosition(1), (Vector3{8, 0, 0})) << "the later of two writes";
  EXPECT_EQ(s.GetPosition(3), (Vector3{0, 7, 0}));
  EXPECT_EQ(s.GetPosition(2), (Vector3{2, 2, 0})) << "untouched";
  EXPECT_EQ(s.version(), v + 1);
  s.SetPositions({}, {});
  EXPECT_EQ(s.version(), v + 1) << "nothing moved";
}

// Positions made as they go: each k is asked for in order, also one whose
// index is out of range, and the points take what was made.
TEST(SplineTest, PointsAreMovedToPositionsMadeAsTheyGo) {
  Spline s = Square();
  const int indices[] = {2, 9, 0};
  std::vector<size_t> asked;
  LogCapture log;
  s.SetPositionsBy(indices, [&asked](size_t k) {
    asked.push_back(k);
    return Vector3{static_cast<float>(k), 5, 0};
  });
  EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(s.GetPosition(2), (Vector3{0, 5, 0}));
  EXPECT_EQ(s.GetPosition(0), (Vector3{2, 5, 0}));
}

TEST(SpriteShapeTest, TheFillFollowsTheSplineAfterAChange) {
  SpriteShapeController shape;
  shape.spline = Square();
  float before = 0, after = 0;
  bool ccw = false;
  before = TrianglesArea(shape.outline(), shape.fillTriangles(), &ccw);
  EXPECT_NEAR(before, 4, 1e-4);
  shape.spline.InsertPointAt(2, {2, 1, 0});
  shape.spline.SetPosition(2, {4, 1, 0});  // a spike out of the right side adds 2
  after = TrianglesArea(shape.outline(), shape.fillTriangles(), &ccw);
  EXPECT_NEAR(after, 6, 1e-4);
  shape.spline.isOpenEnded = true;
  shape.spline.SetPosition(0, {0, 0, 0});
  EXPECT_TRUE(shape.fillTriangles().empty()) << "an open spline has no fill";
}

}  // namespace
}  // namespace engine::test
