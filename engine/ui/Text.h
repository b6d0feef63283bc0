#pragma once
// A text label: DejaVu Sans at `fontSize` canvas units, aligned in its rect,
// broken into lines at the rect's width when `wrap` is set. Labels let
// pointers pass to what lies behind them unless `raycastTarget` is set.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;

  Text() { raycastTarget = false; }
  void Fields(FieldSet& f) override;
  void Draw(UiPainter& painter) override;

  // Number of characters (code points) of the text.
  int Length() const;
  // The lines the text is drawn in at `pixelSize`, broken at `wrapPixels` (0: no width limit).
  std::vector<std::string> Lines(int pixelSize, float wrapPixels) const;
  // The lines `s` would be drawn in on this label.
  std::vector<std::string> LinesOf(const std::string& s, int pixelSize, float wrapPixels) const;

  // The room `s` takes on this label, laid out as drawing lays it out (its
  // font size, its wrapping at the rect's width), against the rect's size;
  // in canvas units, drawn at one pixel per unit as at the reference
  // resolution. Nothing clips a label, so a text larger than its box spills
  // over what lies around it.
  struct Fit {
    Vector2 needed;
    Vector2 box;
    bool fits() const { return needed.x <= box.x && needed.y <= box.y; }
  };
  Fit FitOf(const std::string& s) const;
};

}  // namespace engine
