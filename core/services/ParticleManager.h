#pragma once
// One effect instance of the effect service: its kind and its particle system.
#include "core/foundation/TyResourcesEffect.h"
#include "engine/render/ParticleSystem.h"

namespace game {
using namespace engine;

struct ParticleManager {
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;
  Ref<ParticleSystem> particleSystem;
};

}  // namespace game
