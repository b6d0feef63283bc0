/*
 * Lays out a localized text in each listed locale with the label's own font size and wrapping, and
 * reports those larger than the label's rect. A label is first reduced to a LabelBox, so the
 * measuring and comparing also work for a box that has no label.
 */
#include "engine/locale/LabelFit.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/locale/LocalizationSettings.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// A label without a rect gets a 0 x 0 box.
LabelBox BoxOf(const Text& label) {
  const RectTransform* rt = label.rectTransform();
  return {label.fontSize, label.wrap, rt ? rt->size() : Vector2{}};
}

// Height is the line height times the number of lines: three lines of 20 take 60. A width of 0
// goes to Wrap when the label does not wrap.
Vector2 RoomFor(const LabelBox& box, const std::string& s) {
  Graphics& g = Graphics::Get();
  const std::vector<std::string> lines = Text::Wrap(s, box.fontSize, box.wrap ? box.size.x : 0);
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, g.MeasureText(line, box.fontSize).x);
  return {widest, static_cast<float>(g.LineHeight(box.fontSize)) * static_cast<float>(lines.size())};
}

bool HasKnownBox(const Text& label) {
  const RectTransform* top = label.rectTransform();
  if (!top) return false;
  while (const RectTransform* up = top->parentRect()) top = up;
  // Equal anchors mean the top rect is not stretched, so its size does not depend on a parent.
  if (top->GetComponent<Canvas>()) return true;
  return top->anchorMin() == top->anchorMax();
}

void CheckTextFits(const LabelBox& box, const LocalizedString& text, const std::string& suffix,
                   const std::string& where, LoadErrors& errors) {
  if (text.IsEmpty()) return;
  for (const Locale& locale : LocalizationSettings::AvailableLocales()) {
    const std::string* found = LocalizationSettings::Find(text.table, text.entry, locale.code);
    if (!found) continue;
    const std::string s = *found + suffix;
    const Vector2 room = RoomFor(box, s);
    // Both sides must fit; a text exactly as large as the box passes.
    if (room.x <= box.size.x && room.y <= box.size.y) continue;
    errors.Add(fmt::format("{}: '{}' in {} (\"{}\") takes {:.0f} x {:.0f} at font size {}{}; "
                           "its box is {:.0f} x {:.0f}",
                           where, text.entry, locale.code, s, room.x, room.y, box.fontSize,
                           box.wrap ? ", wrapped" : "", box.size.x, box.size.y));
  }
}

void CheckLabelFits(const Text& label, const LocalizedString& text, const std::string& file, const std::string& field,
                    LoadErrors& errors) {
  CheckTextFits(BoxOf(label), text, "", file + ": " + label.gameObject()->Path() + "." + field, errors);
}

}  // namespace engine
