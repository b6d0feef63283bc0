/*
 * Keeps enabled lights in a shared LiveList, each light holding its slot in registryIndex_, and
 * hands out copies of that list sorted by id.
 */
#include "engine/render/Light2D.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/render/LiveList.h"

namespace engine {

void Light2D::Fields(FieldSet& f) {
  f("lightType", lightType);
  f("color", color);
  f("intensity", intensity);
  f("pointLightInnerRadius", pointLightInnerRadius);
  f("pointLightOuterRadius", pointLightOuterRadius);
}

void Light2D::OnEnable() { LiveList<Light2D>::Of().Add(this, registryIndex_); }

void Light2D::OnDisable() { LiveList<Light2D>::Of().Remove(registryIndex_); }

std::vector<Light2D*> Light2D::All() {
  std::vector<Light2D*> out = LiveList<Light2D>::Of().items();
  // Removal moves the last entry into the freed slot, so the list's own order shifts; sorting by
  // id gives a stable one.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

}  // namespace engine
