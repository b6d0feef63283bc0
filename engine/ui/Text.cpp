/*
 * Breaks UTF-8 text into lines and draws each as a textured quad aligned in the rect. Draw
 * converts the font size and rect width to pixels, breaks the lines at that size, then divides the
 * measured sizes by the same scale to place them in the rect's units. Measuring and drawing share
 * one pixel size, so the breaks match the drawn widths.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Text::Fields(FieldSet& f) {
  Graphic::Fields(f);
  f("text", text);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("wrap", wrap);
}

int Text::Length() const {
  int n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped: a two-byte "é" counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Text::Lines(int pixelSize, float wrapPixels) const {
  return Wrap(text, pixelSize, wrap ? wrapPixels : 0);
}

std::vector<std::string> Text::Wrap(const std::string& text, int pixelSize, float wrapPixels) {
  Graphics& g = Graphics::Get();
  std::vector<std::string> out;
  size_t begin = 0;
  // The bound includes the end of the text, so "a\n" gives "a" and an empty line, and empty text
  // gives one empty line.
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(begin, end - begin);
    if (wrapPixels <= 0) {
      out.push_back(para);
    } else {
      // Greedy: as many words as fit; a word wider than the line stands alone.
      std::string line;
      size_t i = 0;
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        if (sp == std::string::npos) sp = para.size();
        std::string word = para.substr(i, sp - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // The first word of a line is taken unmeasured; otherwise a word wider than the limit
        // would push out an empty line before it.
        if (!line.empty() && g.MeasureText(candidate, pixelSize).x > wrapPixels) {
          out.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        i = sp + 1;
      }
      out.push_back(line);
    }
    begin = end + 1;
  }
  return out;
}

void Text::Draw(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  float px = painter.PixelScale(*rt);
  int pixelSize = static_cast<int>(std::lround(fontSize * px));
  if (pixelSize < 1) return;
  Graphics& g = painter.graphics();
  UiRect r = rt->rect();
  std::vector<std::string> lines = Lines(pixelSize, r.width * px);
  const float lineH = static_cast<float>(g.LineHeight(pixelSize)) / px;
  const float blockH = lineH * static_cast<float>(lines.size());
  // The anchors are numbered row by row, three to a row: MiddleRight is 5, which gives column 2
  // and row 1.
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // Local y grows upward, so this is the upper edge of the whole block and each line steps down
  // from it.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.center().y + blockH / 2 : r.y + blockH;
  for (const std::string& line : lines) {
    // An empty line draws nothing but still takes up its height below.
    if (const Texture* tex = line.empty() ? nullptr : g.TextTexture(line, pixelSize)) {
      float w = static_cast<float>(tex->width()) / px, h = static_cast<float>(tex->height()) / px;
      float x = col == 0 ? r.x : col == 1 ? r.center().x - w / 2 : r.x + r.width - w;
      painter.Quad(*rt, UiRect{x, top - h, w, h}, drawColor(), tex);
    }
    top -= lineH;
  }
}

}  // namespace engine
