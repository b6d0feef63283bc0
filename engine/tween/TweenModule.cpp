#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Tweens have no authored component types.
void RegisterTweenTypes() {}

void InstallTweenSystems(const RunOptions&) {
  if (!Engine::Get().GetSystem<TweenSystem>()) Engine::Get().AddSystem(std::make_unique<TweenSystem>());
}

}  // namespace engine
