/*
 * Places child rects one below another by writing their anchors, sizes and positions, then
 * optionally sizes its own rect to the total. It runs from the layout walk before the children are
 * visited, so they refresh with the values set here.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/data/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::Fields(FieldSet& f) {
  f("left", left);
  f("right", right);
  f("top", top);
  f("bottom", bottom);
}

void VerticalLayoutGroup::Fields(FieldSet& f) {
  f("padding", padding);
  f("spacing", spacing);
  f("childControlWidth", childControlWidth);
  f("fitHeight", fitHeight);
}

void VerticalLayoutGroup::LayoutSelf() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  const float width = own->rect().width - padding.left - padding.right;
  float cursor = padding.top;  // down from the top edge
  bool any = false;
  for (Transform* child : transform()->children()) {
    RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
    if (!rt || !child->gameObject()->activeSelf()) continue;
    // Children hang from the top-left corner; their height is their own.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    Vector2 size = rt->sizeDelta();
    if (childControlWidth && size.x != width) rt->SetSizeDelta({width, size.y});
    Vector2 p = rt->pivot();
    float w = childControlWidth ? width : size.x;
    // Converts the top-left corner to the pivot, y being negative downwards: left padding 10,
    // width 180, height 40, cursor 5 and a centred pivot give {100, -25}.
    Vector2 want{padding.left + p.x * w, -(cursor + (1 - p.y) * size.y)};
    if (rt->anchoredPosition() != want) rt->SetAnchoredPosition(want);
    cursor += size.y + spacing;
    any = true;
  }
  if (!fitHeight) return;
  // The last child has added a spacing too many.
  float height = (any ? cursor - spacing : cursor) + padding.bottom;
  RectTransform* parent = own->parentRect();
  // sizeDelta counts on top of the anchored span: height 500 over a span of 300 stores 200.
  float spanned = parent ? parent->size().y * (own->anchorMax().y - own->anchorMin().y) : 0;
  Vector2 sd = own->sizeDelta();
  if (sd.y != height - spanned) own->SetSizeDelta({sd.x, height - spanned});
}

}  // namespace engine
