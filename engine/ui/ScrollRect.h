#pragma once
// A scroll view: dragging moves its content rect inside the view (the
// viewport, else its own rect), which clips what lies below it; the content
// never leaves a gap at either end. The content can be swapped at run time
// (tabbed panels hand theirs over). No inertia and no elastic edges.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IUiLayout {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;

  void Fields(FieldSet& f) override;

  RectTransform* viewRect() const;
  // 1 with the content's top at the view's top, 0 with its bottom at the view's bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float n);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LayoutAfterChildren() override;

 private:
  // The content's bounds in the view's local space.
  UiRect ContentInView() const;
  // Moves the content by `d` in the view's local space.
  void MoveContent(Vector2 d);
  void Clamp();
  Vector2 dragStartLocal_;
  Vector2 contentStart_;
  bool dragging_ = false;
};

}  // namespace engine
