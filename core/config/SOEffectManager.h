#pragma once
// The list of particle effects a scene's effect service creates at start,
// each an effect asset of its own.
#include <vector>

#include "core/config/SOEffect.h"

namespace game {
using namespace engine;

class SOEffectManager : public ScriptableObject {
 public:
  std::vector<Ref<SOEffect>> sOEffects;

  void Fields(FieldSet& f) override { f("sOEffects", sOEffects); }
};

}  // namespace game
