/*
 * Builds a pool of particle effects at start and replays them on request. Start fills
 * particleManagers from the asset, and SpawnParticle searches that list by kind, so it finds
 * nothing before Start has run.
 */
#include "core/services/EffectManager.h"

#include <algorithm>

#include "core/services/GameManager.h"

namespace game {

void EffectManager::Start() {
  const std::vector<Ref<SOEffect>> none;
  const auto& effects = soEffectManager ? soEffectManager->sOEffects : none;
  // One slot per asset entry keeps index i valid for both lists; a null entry or one without a
  // template leaves a slot with no particle system.
  particleManagers.assign(effects.size(), ParticleManager{});
  GameManager* hub = GameManager::Instance();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const SOEffect* effect = effects[i].get();
    if (!effect) continue;
    particleManagers[i].tyResourcesEffect = effect->tyResourcesEffect;
    if (!effect->effectTemplate) continue;
    GameObject* instance = Instantiate(effect->effectTemplate.get(), Vector3{}, Quaternion{}, transform());
    if (!instance) continue;
    particleManagers[i].particleSystem = instance->GetComponentInChildren<ParticleSystem>(true);
    if (!effect->localPlayer) continue;
    if (GameObject* player = hub ? hub->player.get() : nullptr) {
      instance->transform()->SetParent(player->transform(), false);
    }
  }
}

void EffectManager::SpawnParticle(TyResourcesEffect tyResourcesEffect, Vector3 position, float scaleX) {
  auto it = std::find_if(particleManagers.begin(), particleManagers.end(),
                         [&](const ParticleManager& p) { return p.tyResourcesEffect == tyResourcesEffect; });
  // Only the first slot of the kind counts: if it has no particle system, nothing plays, even when
  // a later slot has one.
  if (it == particleManagers.end()) return;
  ParticleSystem* system = it->particleSystem.get();
  if (!system) return;
  system->transform()->SetPosition(position);
  system->transform()->SetLocalScale({scaleX, 1, 1});
  system->Play();
}

void EffectManager::SpawnObjectEffect(Vector3 position) {
  GameObject* effect = attackEffect.get();
  if (!effect) return;
  // The attack effect's own component restarts its threshold; it hides itself at the end.
  effect->SendMessage("SetThresHold");
  effect->transform()->SetPosition(position);
  // Shown last, once threshold and position are set, so it does not appear at its previous place.
  effect->SetActive(true);
}

}  // namespace game
