/*
 * Runs an enemy that flees instead of fighting. While isTakingDamage is set, Update moves it along
 * its patrol and counts moveCooldown down; once the run is over and the hero is out of sight,
 * Stand stops it and restores its health. The health bar follows along, shown during a run and
 * hidden again at full health.
 */
#include "play/enemies/DoNotAttackEnemy.h"

#include "engine/data/FieldSet.h"
#include "core/services/AudioEdit.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void DoNotAttackEnemy::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("enemyObject", enemyObject);
  f("apear", apear);
  f("playerLayer", playerLayer);
  f("range", range);
  f("colliderDistance", colliderDistance);
  f("boxCollider", boxCollider);
  f("player", player);
  f("hpBar", hpBar);
  f("hpBarPosition", hpBarPosition);
  f("hpSlider", hpSlider);
  f("maxHp", maxHp);
  f("currentHp", currentHp);
  f("timeToStopMoving", timeToStopMoving);
  f("moveCooldown", moveCooldown);
  f("isTakingDamage", isTakingDamage);  // here: running
  f("healthRegenSpeed", healthRegenSpeed);
  f("regenAmount", regenAmount);
  f("leftEdge", leftEdge);
  f("rightEdge", rightEdge);
  f("speed", speed);
  f("currentSpeed", currentSpeed);
  f("initScale", initScale);
  f("movingLeft", movingLeft);
  f("returnToStartPositionTime", returnToStartPositionTime);
  f("returningToStartPosition", returningToStartPosition);
  f("returnTimer", returnTimer);
  f("knockbackForce", knockbackForce);
  f("isDead", isDead);
  f("defaultColor", defaultColor);
  f("damageColor", damageColor);
  f("flashDuration", flashDuration);
  f("spriteRenderer", spriteRenderer);
  f("idleDuration", idleDuration);
  f("idleTimer", idleTimer);
  f("audioEdit", audioEdit);
  f("anim", anim);
  f("rb", rb);
}

void DoNotAttackEnemy::Methods(MethodSet& m) { m("DestroyEnemy", &DoNotAttackEnemy::DestroyEnemy); }

void DoNotAttackEnemy::Update() {
  if (Idle()) return;
  if (hpSlider) hpSlider->SetValue(currentHp);
  if (hpBarPosition) hpBarPosition->transform()->SetPosition(transform()->position());
  // Death is tested before the run, so an enemy whose health reaches 0 while running calls Die()
  // and takes no further step.
  if (currentHp <= 0) {
    Die();
  } else if (isTakingDamage) {
    // Counts only during a run and may pass below 0 while the hero is in sight: with 3 seconds
    // left and the hero visible for 5, it reaches about -2, and the run ends on the first frame
    // without sight.
    moveCooldown -= Time::deltaTime;
    EnemyPatrol();  // the run
    if (hpBar) hpBar->SetActive(true);
  }
  // The run never ends while the hero stands in sight.
  if (PlayerInSight()) return;
  // The frame that ends a run only resets the state; standing begins with a later Update. The
  // reset must lift moveCooldown above 0, or this branch would be taken again and Stand not
  // reached.
  if (moveCooldown <= 0) {
    isTakingDamage = false;
    moveCooldown = timeToStopMoving;  // the next run's length
  } else if (!isTakingDamage && !isDead) {
    // A dead enemy is kept out because Stand would regenerate its health.
    Stand();
  }
}

void DoNotAttackEnemy::Stand() {
  // Time out of range adds up over excursions: only the return clears it.
  if (OutOfRange()) Stray();
  SetMoving(false);
  RegenerateHealth();
  if (currentHp >= maxHp && hpBar) hpBar->SetActive(false);
}

}  // namespace game
