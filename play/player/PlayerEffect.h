#pragma once
// The particle effects of the hero's body: run dust and landing dust that
// differ by the kind of surface under the feet, the dash burst and the
// wall-slide dust. Runs as a step of the hub's frame; the run loop and the
// landing sound of the surface go with the dust.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class PlayerController;

class PlayerEffect : public Behaviour {
 public:
  // Skill particles.
  static constexpr int kDash = 0;
  static constexpr int kWallSlide = 1;

  float timeAudioRunOld = 0;          // seconds before run dust and run sound may start again
  bool checkEffectMoveSlow = false;   // slow surfaces slow down the run animation
  Vector2 limitIndexSlow{-1, -1};     // surface kinds x to y, both included, count as slow
  float speedSlow = 1;                // run animation speed on a slow surface
  Ref<PlayerController> playerController;
  std::vector<Ref<ParticleSystem>> particleSystemsMove;   // run dust, by surface kind
  std::vector<Ref<ParticleSystem>> particleSystemsFall;   // landing dust, by surface kind
  std::vector<Ref<ParticleSystem>> particleSystemsSkill;  // the dash burst, the wall-slide dust
  int indexOldLayer = -1;             // surface kind of the last run dust
  bool checkAnimationFall = false;    // this fall has not raised its landing dust yet

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  // The per-frame step from the hub.
  void GetEffect();
  // The landing dust and sound of surface kind `kind`.
  void PlayerFall(int kind);
  void GetEffectSkill(int i);
  ParticleSystem* GetParticle(int i) const;
  // Every run dust and run loop.
  void StopAllEffect();

 private:
  void SetEffectActionParticleMove(int k);
  void SetEffectActionParticleFall(int k);
  void UpdateParticleSpace();
  bool IsSlow(int k) const;
  static ParticleSystem* At(const std::vector<Ref<ParticleSystem>>& list, int i);
};

}  // namespace game
