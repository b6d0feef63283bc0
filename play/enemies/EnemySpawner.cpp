/*
 * Releases one minion per attack and remembers it in currentEnemy until its death is reported.
 * SpawnEnemy fills that reference, OnEnemyDeath empties it, and both end the attack. Movement,
 * sight and cooldown stay in the shared frame that Update runs, steered by kPolicy.
 */
#include "play/enemies/EnemySpawner.h"

#include "core/services/AudioEdit.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "play/enemies/EnemyProjectile.h"

namespace game {

void EnemySpawner::Fields(FieldSet& f) { OrdinaryFields(f, {.skill = false, .minion = true}); }

void EnemySpawner::Methods(MethodSet& m) {
  m("SpawnEnemy", &EnemySpawner::SpawnEnemy);
  m("AudioAttack", &EnemySpawner::AudioAttack);
  m("DestroyEnemy", &EnemySpawner::DestroyEnemy);
}

void EnemySpawner::OnLoaded(LoadContext& ctx) {
  EnemyCore::OnLoaded(ctx);
  if (!projectileTemplate || !projectileSpawnPoint)
    ctx.Error("projectileTemplate", "a spawner needs its minion template and spawn point");
}

void EnemySpawner::Update() { OrdinaryFrame(); }

void EnemySpawner::SpawnEnemy() {
  // Cleared ahead of the guards, so a missing template or a failed Instantiate still ends the
  // attack.
  isAttacking = false;
  if (!projectileTemplate || !projectileSpawnPoint) return;
  currentEnemy = Instantiate(projectileTemplate.get(), projectileSpawnPoint->transform()->position(),
                             Quaternion::identity(), nullptr);
  if (!currentEnemy) return;
  if (auto* shot = currentEnemy->GetComponent<EnemyProjectile>()) shot->SetDirection(currentDirection);
}

void EnemySpawner::OnEnemyDeath() {
  // Both resets are needed: the attack policy waits for no living minion as well as for the attack
  // to be over.
  currentEnemy = nullptr;
  isAttacking = false;
}

}  // namespace game
