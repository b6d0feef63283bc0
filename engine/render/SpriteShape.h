#pragma once
// A filled 2D shape outlined by a spline, like a body of water: points in
// the object's local space, each with left and right tangents. A segment
// between two points is a cubic curve through the first point's right
// tangent and the second's left tangent; a Linear point has straight
// segments. A closed spline is filled with `fillColor` and outlined; an
// open one is only outlined. Points can be moved, inserted and removed at
// run time; the shape is rebuilt on the next draw.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ShapeTangentMode { Linear = 0, Continuous = 1, Broken = 2 };

struct SplinePoint {
  Vector3 position;
  Vector3 leftTangent;
  Vector3 rightTangent;
  ShapeTangentMode mode = ShapeTangentMode::Linear;
  bool corner = true;
  void Fields(FieldSet& f);
};

class Spline {
 public:
  bool isOpenEnded = false;

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  // Point indices[k] takes positions[k], in order, as by SetPosition: for a
  // caller that moves many points at once (a water's surface every physics
  // step). The two lists are of one length.
  void SetPositions(std::span<const int> indices, std::span<const Vector3> positions);
  // The same with each position made as it goes: point indices[k] takes
  // positionOf(k). positionOf is called for every k in order, also for an
  // index out of range, so a caller may do its own work for each k in it.
  template <typename PositionOf>
  void SetPositionsBy(std::span<const int> indices, PositionOf&& positionOf);
  void InsertPointAt(int index, Vector3 position);
  void RemovePointAt(int index);
  void Clear();
  Vector3 GetLeftTangent(int index) const;
  void SetLeftTangent(int index, Vector3 tangent);
  Vector3 GetRightTangent(int index) const;
  void SetRightTangent(int index, Vector3 tangent);
  ShapeTangentMode GetTangentMode(int index) const;
  void SetTangentMode(int index, ShapeTangentMode mode);
  bool GetCorner(int index) const;
  void SetCorner(int index, bool corner);

  // Points along the curve in local space, `detail` per curved segment.
  std::vector<Vector2> Sample(int detail) const;
  const std::vector<SplinePoint>& points() const { return points_; }
  uint64_t version() const { return version_; }
  void Fields(FieldSet& f);

 private:
  bool Check(int index, const char* what) const;
  std::vector<SplinePoint> points_;
  uint64_t version_ = 1;
};

template <typename PositionOf>
void Spline::SetPositionsBy(std::span<const int> indices, PositionOf&& positionOf) {
  const int count = GetPointCount();
  bool moved = false;
  for (size_t k = 0; k < indices.size(); ++k) {
    const Vector3 p = positionOf(k);
    const int i = indices[k];
    if (i < 0 || i >= count) {
      Check(i, "SetPosition");
      continue;
    }
    points_[size_t(i)].position = p;
    moved = true;
  }
  if (moved) ++version_;
}

class SpriteShapeController : public Renderer {
 public:
  Spline spline;
  Color fillColor = Color::white();
  Color outlineColor = Color::black();
  float outlineWidth = 0;  // world units; 0 draws no outline
  int splineDetail = 8;

  void Fields(FieldSet& f) override;
  void Draw(RenderContext& context) override;

  // The outline in local space and the fill's triangles (index triples into
  // it), rebuilt when the spline changed.
  const std::vector<Vector2>& outline();
  const std::vector<int>& fillTriangles();

 private:
  void Rebuild();
  uint64_t builtVersion_ = 0;
  int builtDetail_ = 0;
  bool builtOpen_ = false;
  std::vector<Vector2> outline_;
  std::vector<int> triangles_;
};

// Ear-clipping triangulation of a simple polygon (either winding).
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& polygon);

// The fill of a simple polygon (frame pixels) cut into vertical strips at its
// corners' x, each strip a trapezoid of two triangles, appended to `vertices`
// and `indices`. A software rasteriser pays each triangle's bounding box, so
// strips cost about twice the polygon's box where a fan from one corner costs
// its width times the corner count. The cut points lie on the polygon's own
// edges and the first triangles of all strips come before the second ones, so
// no two neighbours read as a rect to copy: the pixels covered stay those of
// any other triangulation.
void AppendVerticalStrips(std::span<const Vector2> polygon, Color color, std::vector<Vertex>& vertices,
                          std::vector<int>& indices);

}  // namespace engine
