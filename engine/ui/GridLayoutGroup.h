#pragma once
// Lays the active child rects of its object out in rows of `columns` cells
// of `cellSize`, from the top-left, in child order, with `spacing` between
// them; with `fitHeight` its own rect grows or shrinks to hold the rows (a
// scroll view's content, say).
#include "engine/runtime/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

class GridLayoutGroup : public Component, public IUiLayout {
 public:
  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  int columns = 1;
  bool fitHeight = true;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void LayoutSelf() override;
};

}  // namespace engine
