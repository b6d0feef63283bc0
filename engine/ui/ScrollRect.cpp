/*
 * Measures the content's bounds in the view's local space and shifts its anchored position until
 * they sit where a drag, a scroll position or the edge rule wants them. No scroll offset is
 * stored: each operation measures afresh with ContentInView and hands MoveContent the difference.
 * OnBeginDrag records a start that OnDrag works from until OnEndDrag. Clamp follows each drag step
 * and runs again in the layout pass once the children are laid out, so content that changed size
 * is brought back to the edges.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldSet.h"

namespace engine {

void ScrollRect::Fields(FieldSet& f) {
  f("content", content);
  f("viewport", viewport);
  f("horizontal", horizontal);
  f("vertical", vertical);
}

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport.get() : GetComponent<RectTransform>();
}

UiRect ScrollRect::ContentInView() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c) return {};
  Vector3 w[4];
  c->GetWorldCorners(w);
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  // All four corners count, because a rotation between content and view can make any of them the
  // outermost; the result is the upright box around them.
  for (Vector3 p : w) {
    Vector2 l = view->transform()->InverseTransformPoint(p);
    lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
    hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ScrollRect::MoveContent(Vector2 d) {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c || (d.x == 0 && d.y == 0)) return;
  // The move as a change of the content's local position.
  Transform* vt = view->transform();
  // `d` is a displacement, not a point: subtracting the transformed origin drops the view's
  // translation and keeps its rotation and scale.
  Vector3 worldD = vt->TransformPoint({d.x, d.y, 0}) - vt->TransformPoint({0, 0, 0});
  Transform* parent = c->transform()->parent();
  Vector3 localD = parent ? parent->InverseTransformPoint(c->transform()->position() + worldD) -
                                parent->InverseTransformPoint(c->transform()->position())
                          : worldD;
  c->SetAnchoredPosition(c->anchoredPosition() + Vector2{localD.x, localD.y});
}

void ScrollRect::Clamp() {
  RectTransform* view = viewRect();
  if (!view || !content) return;
  UiRect v = view->rect(), cr = ContentInView();
  Vector2 d{};
  // Taller content stays over the whole view; shorter content keeps to the top (left).
  if (cr.height > v.height) {
    // At most one of these two tests can hold, as the content is taller than the view. With a view
    // from 0 to 100 and content 300 high at y = 20, the gap is at the bottom and d.y becomes -20.
    if (cr.y + cr.height < v.y + v.height) d.y = v.y + v.height - (cr.y + cr.height);
    if (cr.y > v.y) d.y = v.y - cr.y;
  } else {
    d.y = v.y + v.height - (cr.y + cr.height);
  }
  if (cr.width > v.width) {
    if (cr.x > v.x) d.x = v.x - cr.x;
    if (cr.x + cr.width < v.x + v.width) d.x = v.x + v.width - (cr.x + cr.width);
  } else {
    d.x = v.x - cr.x;
  }
  if (!vertical) d.y = 0;
  if (!horizontal) d.x = 0;
  // The small tolerance keeps rounding errors from nudging resting content on every layout pass.
  if (std::fabs(d.x) > 1e-3f || std::fabs(d.y) > 1e-3f) MoveContent(d);
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* view = viewRect();
  if (!view || !content) return 1;
  UiRect v = view->rect(), cr = ContentInView();
  if (cr.height <= v.height) return 1;
  // A view from 0 to 100 with content 300 high at y = -150 gives 150 / 200 = 0.75. Content that
  // fits has returned 1 above, which also keeps the divisor positive.
  return Mathf::Clamp01((v.y - cr.y) / (cr.height - v.height));
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  RectTransform* view = viewRect();
  if (!view || !content) return;
  UiRect v = view->rect(), cr = ContentInView();
  if (cr.height <= v.height) return;
  float wantY = v.y - Mathf::Clamp01(n) * (cr.height - v.height);
  MoveContent({0, wantY - cr.y});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  // From where the finger went down, so the content stays under it.
  dragging_ = view && content && view->ScreenPointToLocal(e.pressPosition, dragStartLocal_);
  if (dragging_) contentStart_ = ContentInView().min();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  Vector2 local;
  RectTransform* view = viewRect();
  if (!dragging_ || !view || !content || !view->ScreenPointToLocal(e.position, local)) return;
  // Measured from the start of the drag and not from the last event, so clamped steps do not add
  // up: a pointer that went past the edge must come back before the content moves again.
  Vector2 want = contentStart_ + (local - dragStartLocal_);
  Vector2 now = ContentInView().min();
  MoveContent({horizontal ? want.x - now.x : 0, vertical ? want.y - now.y : 0});
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LayoutAfterChildren() { Clamp(); }

}  // namespace engine
