#pragma once
// The settings panel's language markers: one object per locale, in the
// order of the locale list; the marker of the selected locale is shown.
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct ObjectLanguage {
  std::vector<Ref<GameObject>> toggles;

  void Fields(FieldSet& f);
};

}  // namespace game
