#include "engine/render/Light2D.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/render/LiveList.h"

namespace engine {

namespace {
LiveList<Light2D>& Registry() {
  static LiveList<Light2D> list;
  return list;
}
}  // namespace

void Light2D::Fields(FieldSet& f) {
  f("lightType", lightType);
  f("color", color);
  f("intensity", intensity);
  f("pointLightInnerRadius", pointLightInnerRadius);
  f("pointLightOuterRadius", pointLightOuterRadius);
}

void Light2D::OnEnable() { Registry().Add(this, registryIndex_); }

void Light2D::OnDisable() { Registry().Remove(registryIndex_); }

std::vector<Light2D*> Light2D::All() {
  std::vector<Light2D*> out = Registry().items();
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

}  // namespace engine
