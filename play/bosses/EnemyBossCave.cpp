/*
 * Funnels both ways a minion can end, OnDisable and the DestroyEnemy event, through DestroyEnemy,
 * which reports to the boss first and destroys the root second; reported_ and leavingNow() let a
 * second pass do nothing.
 */
#include "play/bosses/EnemyBossCave.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/scene/GameObject.h"
#include "play/bosses/BossCaveController.h"

namespace game {

void EnemyBossCave::Fields(FieldSet& f) {
  f("bossCaveController", bossCaveController);
  f("gameObjectEnemyAcitveParent", gameObjectEnemyAcitveParent);
}

void EnemyBossCave::Methods(MethodSet& m) { m("DestroyEnemy", &EnemyBossCave::DestroyEnemy); }

void EnemyBossCave::OnLoaded(LoadContext& ctx) {
  if (!gameObjectEnemyAcitveParent) ctx.Error("gameObjectEnemyAcitveParent", "names no root, so an ended minion stays");
}

void EnemyBossCave::OnDisable() { DestroyEnemy(); }

void EnemyBossCave::Init(BossCaveController* bs) { bossCaveController = bs; }

void EnemyBossCave::DestroyEnemy() {
  Report();
  GameObject* root = gameObjectEnemyAcitveParent.get();
  if (root && !root->leavingNow()) Destroy(root);
}

// The hidden object and the death clip's event both end the minion; only
// the first tells the boss.
void EnemyBossCave::Report() {
  if (reported_) return;
  // Set before the boss is called, so an OnDisable that follows from OnEnemyKilled cannot report
  // again. It is set for a dropped report too, which is therefore not retried.
  reported_ = true;
  BossCaveController* boss = bossCaveController.get();
  if (!boss || boss->gameObject()->leavingNow()) return;
  boss->OnEnemyKilled(this);
}

}  // namespace game
