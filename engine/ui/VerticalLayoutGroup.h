#pragma once
// Stacks the active child rects of its object from the top, in child order:
// each at the left padding, as wide as the rect less the padding (when
// `childControlWidth`), with `spacing` between them; with `fitHeight` its own
// rect grows or shrinks to hold them (a scroll view's content, say).
#include "engine/ui/UiLayout.h"
#include "engine/scene/Component.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  void Fields(FieldSet& f);
};

class VerticalLayoutGroup : public Component, public IUiLayout {
 public:
  RectOffset padding;
  float spacing = 0;
  bool childControlWidth = true;
  bool fitHeight = true;

  void Fields(FieldSet& f) override;
  void LayoutSelf() override;
};

}  // namespace engine
