/*
 * Places child rects in a grid by setting their anchors, size and position, then can fit its own
 * height to the rows. LayoutSelf does this in one pass, and writes sizes and positions only where
 * they differ.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Fields(FieldSet& f) {
  f("padding", padding);
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("columns", columns);
  f("fitHeight", fitHeight);
}

void GridLayoutGroup::OnLoaded(LoadContext& ctx) {
  if (columns < 1) ctx.Error("columns", "a grid needs at least one column");
  if (cellSize.x <= 0 || cellSize.y <= 0) ctx.Error("cellSize", "cells must be wider and taller than 0");
}

void GridLayoutGroup::LayoutSelf() {
  RectTransform* own = GetComponent<RectTransform>();
  // OnLoaded only reports a bad column count, so this test also prevents a division by zero below.
  if (!own || columns < 1) return;
  int placed = 0;
  for (Transform* child : transform()->children()) {
    RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
    // A skipped child takes no cell, so the ones after it close up.
    if (!rt || !child->gameObject()->activeSelf()) continue;
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    if (rt->sizeDelta() != cellSize) rt->SetSizeDelta(cellSize);
    const int column = placed % columns, row = placed / columns;
    const Vector2 p = rt->pivot();
    // Y grows upwards, so rows go down into negative values. With 100x100 cells, three columns,
    // centred pivots and no padding or spacing, the fifth child is in column 1, row 1, at (150,
    // -150).
    const Vector2 want{padding.left + column * (cellSize.x + spacing.x) + p.x * cellSize.x,
                       -(padding.top + row * (cellSize.y + spacing.y) + (1 - p.y) * cellSize.y)};
    if (rt->anchoredPosition() != want) rt->SetAnchoredPosition(want);
    ++placed;
  }
  if (!fitHeight) return;
  // Rounds up: seven children in three columns need (7 + 2) / 3 = 3 rows.
  const int rows = (placed + columns - 1) / columns;
  const float height =
      padding.top + padding.bottom + rows * cellSize.y + (rows > 0 ? (rows - 1) * spacing.y : 0);
  RectTransform* parent = own->parentRect();
  const float spanned = parent ? parent->size().y * (own->anchorMax().y - own->anchorMin().y) : 0;
  const Vector2 sd = own->sizeDelta();
  if (sd.y != height - spanned) own->SetSizeDelta({sd.x, height - spanned});
}

}  // namespace engine
