/*
 * Plugs the flying enemy into the shared enemy frame and adds one step of its own, which ends the
 * attack once the base class has handled the shot.
 */
#include "play/enemies/FlyEnemy.h"

#include "core/services/AudioEdit.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"

namespace game {

void FlyEnemy::Fields(FieldSet& f) { OrdinaryFields(f, {}); }

void FlyEnemy::Methods(MethodSet& m) {
  m("ActiveSkill", &FlyEnemy::ActiveSkill);
  m("CancelSkill", &FlyEnemy::CancelSkill);
  m("IsNotAttacking", &FlyEnemy::IsNotAttacking);
  // Bound to this class's version, which wraps the base one, so a call by name also ends the
  // attack.
  m("RangedAttack", &FlyEnemy::RangedAttack);
  m("AudioAttack", &FlyEnemy::AudioAttack);
  m("DestroyEnemy", &FlyEnemy::DestroyEnemy);
}

void FlyEnemy::Update() { OrdinaryFrame(); }

void FlyEnemy::RangedAttack() {
  EnemyCore::RangedAttack();
  isAttacking = false;
}

}  // namespace game
