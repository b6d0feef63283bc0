/*
 * Exposes a graphic's colour and raycast flag as fields, and finds the rect beside it.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/FieldSet.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldSet& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
