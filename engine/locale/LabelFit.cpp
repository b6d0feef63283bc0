#include "engine/locale/LabelFit.h"

#include <fmt/format.h>

#include "engine/locale/LocalizationSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

bool HasKnownBox(const Text& label) {
  const RectTransform* top = label.rectTransform();
  if (!top) return false;
  while (const RectTransform* up = top->parentRect()) top = up;
  if (top->GetComponent<Canvas>()) return true;
  return top->anchorMin() == top->anchorMax();
}

void CheckLabelFits(const Text& label, const LocalizedString& text, const std::string& file, const std::string& field,
                    LoadErrors& errors) {
  if (text.IsEmpty()) return;
  for (const Locale& locale : LocalizationSettings::AvailableLocales()) {
    const std::string* s = LocalizationSettings::Find(text.table, text.entry, locale.code);
    if (!s) continue;
    const Text::Fit fit = label.FitOf(*s);
    if (fit.fits()) continue;
    errors.Add(fmt::format("{}: {}.{}: '{}' in {} (\"{}\") takes {:.0f} x {:.0f} at font size {}{}; its box is {:.0f} x {:.0f}",
                           file, label.gameObject()->Path(), field, text.entry, locale.code, *s, fit.needed.x,
                           fit.needed.y, label.fontSize, label.wrap ? ", wrapped" : "", fit.box.x, fit.box.y));
  }
}

}  // namespace engine
