/*
 * Runs the shared ordinary frame unchanged and binds clip event names to the core's handlers.
 */
#include "play/enemies/EnemyProjectileSpawn.h"

#include "core/services/AudioEdit.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"

namespace game {

void EnemyProjectileSpawn::Fields(FieldSet& f) { OrdinaryFields(f, {.projectile = false}); }

// RangedAttack is not registered, in line with Fields, which leaves out the projectile template
// and spawn point that a shot would use.
void EnemyProjectileSpawn::Methods(MethodSet& m) {
  m("ActiveSkill", &EnemyProjectileSpawn::ActiveSkill);
  m("CancelSkill", &EnemyProjectileSpawn::CancelSkill);
  m("IsNotAttacking", &EnemyProjectileSpawn::IsNotAttacking);
  m("AudioAttack", &EnemyProjectileSpawn::AudioAttack);
  m("DestroyEnemy", &EnemyProjectileSpawn::DestroyEnemy);
}

void EnemyProjectileSpawn::Update() { OrdinaryFrame(); }

}  // namespace game
