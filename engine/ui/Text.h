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
  // The lines `s` is drawn in at `pixelSize`, broken at `wrapPixels` (0: only at line breaks).
  static std::vector<std::string> Wrap(const std::string& s, int pixelSize, float wrapPixels);
};

}  // namespace engine
