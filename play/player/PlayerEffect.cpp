/*
 * Turns the surface kind found by the hub into dust and sound. GetEffect reads the kind once per
 * frame and passes it to the run step and then the landing step; after that it settles where
 * landing dust lives and counts down the restart delay. The same index picks the dust here and the
 * sound in PlayerAudio. PlayerJump also reaches PlayerFall directly from a collision, outside this
 * order.
 */
#include "play/player/PlayerEffect.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerMovement.h"

namespace game {
namespace {

using P = PlayerAnimation;

// Run dust waits this long after any stop, so a tap or a stumble raises none.
constexpr float kRunRestartSeconds = 0.1f;
// Input below this counts as standing.
constexpr float kRunInput = 0.3f;
// Airborne and slower than this sideways, the landing dust keeps following the hero.
constexpr float kDustLeftBehindSpeed = 0.1f;
// Must match the fall value that PlayerJump writes to the air entry.
constexpr int kFalling = 3;

}  // namespace

void PlayerEffect::Fields(FieldSet& f) {
  f("timeAudioRunOld", timeAudioRunOld);
  f("checkEffectMoveSlow", checkEffectMoveSlow);
  f("limitIndexSlow", limitIndexSlow);
  f("speedSlow", speedSlow);
  f("playerController", playerController);
  f("particleSystemsMove", particleSystemsMove);
  f("particleSystemsFall", particleSystemsFall);
  f("particleSystemsSkill", particleSystemsSkill);
  f("indexOldLayer", indexOldLayer);
  f("checkAnimationFall", checkAnimationFall);
}

void PlayerEffect::OnLoaded(LoadContext& ctx) {
  if (!playerController) {
    ctx.Error("playerController", "names no player hub");
    return;
  }
  // The surface kind indexes the dust directly.
  const std::size_t kinds = playerController->layerMasks.size();
  // A list of the wrong length would fail silently in play, since At answers null for an index
  // past the end. A hub with 4 kinds and 3 dusts is therefore reported at load.
  auto perKind = [&](const char* field, std::size_t n) {
    if (n != kinds)
      ctx.Error(field, "needs one entry per surface kind of the hub (" + std::to_string(kinds) + " in layerMasks), not " +
                           std::to_string(n));
  };
  perKind("particleSystemsMove", particleSystemsMove.size());
  perKind("particleSystemsFall", particleSystemsFall.size());
}

ParticleSystem* PlayerEffect::At(const std::vector<Ref<ParticleSystem>>& list, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

void PlayerEffect::GetEffect() {
  int k = playerController->layerIndex;
  SetEffectActionParticleMove(k);
  SetEffectActionParticleFall(k);
  UpdateParticleSpace();
  // Counted down after the run step: at 0.02 seconds a frame, the 0.1 set on a stopped frame is
  // already 0.08 at its end, and dust may return about five frames later.
  if (timeAudioRunOld > 0) timeAudioRunOld -= Time::deltaTime;
}

void PlayerEffect::SetEffectActionParticleMove(int k) {
  PlayerController& hub = *playerController;
  PlayerAnimation& anim = *hub.playerAnimation;
  // This branch runs on every frame without a run, so the delay is counted from the last such
  // frame. An input of 0.2 stands, one of -0.5 runs.
  if (k < 0 || anim.GetParameterAnimator(P::kSkill) != 0 || std::abs(hub.playerMovement->MoveX()) < kRunInput) {
    StopAllEffect();
    timeAudioRunOld = kRunRestartSeconds;
    return;
  }
  // Changing surface does not renew the delay, so the new dust and loop can start in this same
  // frame.
  if (k != indexOldLayer) StopAllEffect();
  ParticleSystem* dust = At(particleSystemsMove, k);
  // Emitting, not merely showing the last particles of a stopped run.
  if (dust && !dust->isEmitting() && timeAudioRunOld <= 0) {
    dust->Play();
    // The loop starts only together with the dust, which keeps it from restarting every frame. A
    // kind with no dust object gets no run sound either.
    if (hub.playerAudio) hub.playerAudio->PlayerAudioSourcesRun(k);
  }
  indexOldLayer = k;
  if (checkEffectMoveSlow) anim.speedDefault = IsSlow(k) ? speedSlow : 1.0f;
}

// Limits of 2 and 3 make kinds 2 and 3 slow, but not 1 or 4. The default of -1 to -1 matches none,
// because the caller has already turned away negative kinds.
bool PlayerEffect::IsSlow(int k) const {
  float kind = static_cast<float>(k);
  return kind >= limitIndexSlow.x && kind <= limitIndexSlow.y;
}

void PlayerEffect::SetEffectActionParticleFall(int k) {
  // Any air value but the fall arms the flag again. While the fall value lasts, the first frame
  // with a surface underfoot spends it, so later frames raise no second dust.
  if (playerController->playerAnimation->GetParameterAnimator(P::kAir) != kFalling) {
    checkAnimationFall = true;
    return;
  }
  // One landing dust per fall, when the feet meet a surface.
  if (k >= 0 && checkAnimationFall) {
    PlayerFall(k);
    checkAnimationFall = false;
  }
}

void PlayerEffect::UpdateParticleSpace() {
  PlayerController& hub = *playerController;
  bool airborne = !hub.checkGround;
  if (airborne && std::abs(hub.rigid->velocity().x) < kDustLeftBehindSpeed) return;
  // Dust already raised stays where it was made.
  for (const Ref<ParticleSystem>& ref : particleSystemsFall) {
    ParticleSystem* dust = ref.get();
    if (dust && dust->isEmitting() && dust->simulationSpace != ParticleSimulationSpace::World)
      dust->SetSimulationSpace(ParticleSimulationSpace::World);
  }
}

void PlayerEffect::PlayerFall(int kind) {
  // Collisions can ask for this while the hub is off, and the surface probe gives -1 when it finds
  // nothing.
  if (kind < 0 || !playerController->enabled()) return;
  if (ParticleSystem* dust = At(particleSystemsFall, kind)) {
    // An earlier landing may have left the system in world space. Starting in local space lets the
    // dust follow the hero until UpdateParticleSpace releases it.
    dust->SetSimulationSpace(ParticleSimulationSpace::Local);
    dust->Play();
  }
  if (PlayerAudio* audio = playerController->playerAudio.get()) audio->PlayerAudioSourcesFall(kind);
}

void PlayerEffect::GetEffectSkill(int i) {
  ParticleSystem* particle = GetParticle(i);
  if (!particle) {
    Log::Error("PlayerEffect on '{}': no skill particle {} ({} authored)", gameObject()->name, i,
               particleSystemsSkill.size());
    return;
  }
  particle->Play();
}

ParticleSystem* PlayerEffect::GetParticle(int i) const { return At(particleSystemsSkill, i); }

// Stops every kind, not just the last one, and leaves landing and skill particles alone. It runs
// on each standing frame, so it must stay harmless when repeated.
void PlayerEffect::StopAllEffect() {
  for (const Ref<ParticleSystem>& dust : particleSystemsMove)
    if (dust) dust->Stop();
  PlayerAudio* audio = playerController ? playerController->playerAudio.get() : nullptr;
  if (!audio) return;
  for (std::size_t i = 0; i < audio->audioInforRuns.size(); ++i) audio->StopAudio(static_cast<int>(i));
}

}  // namespace game
