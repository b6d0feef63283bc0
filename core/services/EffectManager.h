#pragma once
// The scene's particle-effect service. At scene start it creates exactly one
// instance of every effect its asset lists (player-bound ones under the
// player) and afterwards replays that instance wherever an effect of its kind
// is asked for; nothing is created at play time. It also places the player's
// attack effect.
#include <vector>

#include "core/config/SOEffectManager.h"
#include "core/foundation/Singleton.h"
#include "core/services/ParticleManager.h"

namespace game {
using namespace engine;

class EffectManager : public Singleton<EffectManager> {
 public:
  Ref<SOEffectManager> soEffectManager;
  Ref<GameObject> attackEffect;  // carries the attack effect's threshold
  std::vector<ParticleManager> particleManagers;  // one per asset entry, built at start

  void Fields(FieldSet& f) override {
    f("soEffectManager", soEffectManager);
    f("attackEffect", attackEffect);
  }

  void Start() override;

  // Plays the first effect of the kind at `position`, mirrored when scaleX is -1.
  void SpawnParticle(TyResourcesEffect tyResourcesEffect, Vector3 position, float scaleX);
  // Restarts the attack effect at `position`.
  void SpawnObjectEffect(Vector3 position);
};

}  // namespace game
