/*
 * Chooses one action each frame for an enemy that moves by its transform: dying, attacking,
 * chasing or wandering, built from EnemyCore's state and helpers. Attack raises isAttacking, and
 * the clip events CancelSkill and RangedAttack lower it; until one arrives the enemy neither
 * chases nor wanders. Trigger callbacks and hits change ownAggro, currentHp and isTakingDamage
 * between frames, and Update acts on what it finds.
 */
#include "play/enemies/Enemy.h"

#include "engine/data/FieldSet.h"
#include "core/services/AudioEdit.h"
#include "engine/data/MethodSet.h"
#include "play/world/TargetPlayer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void Enemy::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("enemyObject", enemyObject);
  f("attackCooldown", attackCooldown);
  f("range", range);
  f("isAttacking", isAttacking);
  f("projectileTemplate", projectileTemplate);
  f("projectileSpawnPoint", projectileSpawnPoint);
  f("colliderDistance", colliderDistance);
  f("boxCollider", boxCollider);
  f("playerLayer", playerLayer);
  f("player", player);
  f("hpBar", hpBar);
  f("hpBarPosition", hpBarPosition);
  f("hpSlider", hpSlider);
  f("skill", skill);
  f("maxHp", currentHp);  // its current health, under its old name
  f("speed", speed);
  f("isTakingDamage", isTakingDamage);
  f("healthRegenSpeed", healthRegenSpeed);
  f("regenAmount", regenAmount);
  f("leftEdge", leftEdge);
  f("rightEdge", rightEdge);
  f("speedPatrol", speedPatrol);
  f("returnToStartPositionTime", returnToStartPositionTime);
  f("returnTimer", returnTimer);
  f("returningToStartPosition", returningToStartPosition);
  f("targetPlayer", ownAggro);
  f("initScale", initScale);
  f("movingLeft", movingLeft);
  f("idleDuration", idleDuration);
  f("idleTimer", idleTimer);
  f("knockbackForce", knockbackForce);
  f("timeDestroy", timeDestroy);
  f("isDead", isDead);
  f("defaultColor", defaultColor);
  f("damageColor", damageColor);
  f("flashDuration", flashDuration);
  f("spriteRenderer", spriteRenderer);
  f("anim", anim);
  f("currentDirection", currentDirection);
}

void Enemy::Methods(MethodSet& m) {
  m("ActiveSkill", &Enemy::ActiveSkill);
  m("CancelSkill", &Enemy::CancelSkill);
  m("RangedAttack", &Enemy::RangedAttack);
  m("StopTakingDamage", &Enemy::StopTakingDamage);
}

void Enemy::Update() {
  if (Idle()) return;
  if (hpBar) hpBar->SetActive(isTakingDamage);
  cooldownTimer += Time::deltaTime;  // once per frame, whatever the bar
  if (currentHp <= 0) {
    DieEveryFrame();
  } else if (Aggro()) {
    if (PlayerInSight()) {
      // While the cooldown runs with the hero in sight, no branch acts, so the enemy holds its
      // place and facing.
      if (cooldownTimer >= attackCooldown) Attack();
    } else if (!isAttacking) {
      MoveTowardsPlayer();
    }
  } else if (!isAttacking) {
    Wander();
  }
  if (hpBarPosition) hpBarPosition->transform()->SetPosition(transform()->position());
}

void Enemy::Wander() {
  if (OutOfRange()) {
    // Stray is true just on the frame that starts the return, and that frame takes no patrol step.
    if (!Stray()) EnemyPatrol();
    return;
  }
  // It heals only inside its range.
  RegenerateHealth();
  EnemyPatrol();
  returnTimer = 0;
}

void Enemy::DieEveryFrame() {
  if (!isDead) {
    ShowSkill(false);
    DropLoot();
    RecordDeath();
  }
  // The transform chase and patrol read speed and speedPatrol themselves, not the current copies,
  // so these are the values that must be zero.
  speed = 0;
  isDead = true;
  speedPatrol = 0;
  SetMoving(false);
  SetTrigger(kDie);
  // The first request decides the moment.
  if (enemyObject) Destroy(enemyObject.get(), timeDestroy);
}

void Enemy::CancelSkill() {
  ShowSkill(false);
  isAttacking = false;
}

// The attack ends even when the base method returns early without a projectile; otherwise the
// enemy would stay stuck in it.
void Enemy::RangedAttack() {
  EnemyCore::RangedAttack();
  isAttacking = false;
}

void Enemy::StopTakingDamage() { isTakingDamage = false; }

}  // namespace game
