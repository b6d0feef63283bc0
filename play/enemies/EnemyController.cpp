#include "play/enemies/EnemyController.h"

#include "core/services/AudioEdit.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"

namespace game {

void EnemyController::Fields(FieldSet& f) { OrdinaryFields(f, {}); }

void EnemyController::Methods(MethodSet& m) {
  m("ActiveSkill", &EnemyController::ActiveSkill);
  m("CancelSkill", &EnemyController::CancelSkill);
  m("IsNotAttacking", &EnemyController::IsNotAttacking);
  m("RangedAttack", &EnemyController::RangedAttack);
  m("AudioAttack", &EnemyController::AudioAttack);
  m("DestroyEnemy", &EnemyController::DestroyEnemy);
}

void EnemyController::Update() { OrdinaryFrame(); }

}  // namespace game
