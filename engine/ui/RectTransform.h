#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (a
// fraction of the parent's rect for each corner of this one), a pivot, the
// pivot's offset from the anchors (anchored position) and the size beyond
// what the anchors span (size delta).
//
// The object's Transform stays the truth for the pivot's place: a rect writes
// its local position from the layout, and when something else moves the
// transform (game code setting a world position), the anchored position is
// read back from it. Under a screen-space canvas world positions are screen
// pixels (origin bottom-left, y up); under a world-space canvas they are
// world units, and ScreenPosition() answers the pixels.
#include "engine/runtime/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

// A rectangle in a rect's local space: min corner and size (y up).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const;
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);

  // Size in local units, and the local rect around the pivot.
  Vector2 size() const;
  UiRect rect() const;

  // The rect of the parent object, nullptr for a canvas's own rect.
  RectTransform* parentRect() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;

  // Corners in the canvas's world space (bottom-left, top-left, top-right, bottom-right).
  void GetWorldCorners(Vector3 out[4]) const;
  // The pivot in screen pixels (origin bottom-left, y up).
  Vector2 ScreenPosition() const;
  // A screen point in this rect's local space; false when no camera can map it.
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Writes the transform from the layout (the UI system calls it every
  // frame, top-down; getters call it too, so values are never stale).
  void Refresh();

 private:
  friend class Canvas;
  // The parent's point the anchors and pivot name, and the parent's size it was read from.
  Vector2 AnchorReference(Vector2& parentSize) const;
  void Change(Vector2& field, Vector2 v);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};
  Vector2 lastReference_{};
  unsigned writtenVersion_ = 0;
  bool placed_ = false;
  // The parent's size as the last Refresh read it (when it did), so size() need not walk up the rects a second time.
  Vector2 parentSize_{};
  bool parentSizeRead_ = false;
};

}  // namespace engine
