/*
 * Drives a ground enemy from loading through death to its return. Start gathers components and
 * joins the return broadcast, then Update picks dying, fighting, chasing or wandering each frame.
 * GetDamage lowers currentHp and starts the reactions; a later Update finds the health used up and
 * calls Die, which pays the loot, records the removal and starts the timed hiding. GetActive
 * restores the enemy when the broadcast carries its id. Attack raises isAttacking and the clip
 * event IsNotAttacking or Die lowers it; meanwhile the enemy neither walks nor regenerates.
 */
#include "play/enemies/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioEdit.h"
#include "core/services/EffectManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/enemies/EnemyProjectile.h"
#include "play/enemies/EnemyRules.h"
#include "play/items/ItemReward.h"
#include "play/items/SpawnManager.h"
#include "play/world/TargetPlayer.h"

namespace game {
namespace {

// Animator parameter names, which the enemy's animator has to define: the first three are
// triggers, the last is a bool.
constexpr const char* kAttack = "attack";
constexpr const char* kHurt = "hurt";
constexpr const char* kDie = "die";
constexpr const char* kMoving = "moving";

}  // namespace

void EnemyController::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("enemyObject", enemyObject);
  f("apear", apear);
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
  f("maxHp", maxHp);
  f("speed", speed);
  // Start overwrites this from maxHp, and likewise both current speeds and initScale, so a loaded
  // value lasts only until then.
  f("currentHp", currentHp);
  f("currentSpeed", currentSpeed);
  f("distanceDamageEffect", distanceDamageEffect);
  f("isTakingDamage", isTakingDamage);
  f("healthRegenSpeed", healthRegenSpeed);
  f("regenAmount", regenAmount);
  f("targetPlayer", targetPlayer);
  f("leftEdge", leftEdge);
  f("rightEdge", rightEdge);
  f("speedPatrol", speedPatrol);
  f("currentspeedPatrol", currentspeedPatrol);
  f("returnToStartPositionTime", returnToStartPositionTime);
  f("returningToStartPosition", returningToStartPosition);
  f("returnTimer", returnTimer);
  f("initScale", initScale);
  f("movingLeft", movingLeft);
  f("idleDuration", idleDuration);
  f("idleTimer", idleTimer);
  f("knockbackForce", knockbackForce);
  f("isDead", isDead);
  f("isGetDamage", isGetDamage);
  f("defaultColor", defaultColor);
  f("damageColor", damageColor);
  f("flashDuration", flashDuration);
  f("spriteRenderer", spriteRenderer);
  f("audioEdit", audioEdit);
  f("anim", anim);
  f("currentDirection", currentDirection);
  f("rb", rb);
}

void EnemyController::Methods(MethodSet& m) {
  m("ActiveSkill", &EnemyController::ActiveSkill);
  m("CancelSkill", &EnemyController::CancelSkill);
  m("IsNotAttacking", &EnemyController::IsNotAttacking);
  m("RangedAttack", &EnemyController::RangedAttack);
  m("AudioAttack", &EnemyController::AudioAttack);
  m("DestroyEnemy", &EnemyController::DestroyEnemy);
}

void EnemyController::OnLoaded(LoadContext& ctx) {
  ABIDDefault::OnLoaded(ctx);
  // What every enemy is authored with; a gap would stop it at its first frame.
  if (!enemyObject) ctx.Error("enemyObject", "names no root object to hide while recorded");
  if (!boxCollider) ctx.Error("boxCollider", "names no BoxCollider2D, so the enemy has no sight box");
  if (!targetPlayer) ctx.Error("targetPlayer", "names no TargetPlayer aggro zone");
  // Wander and EnemyPatrol use both edges without a null check, so neither can be left out.
  if (!leftEdge || !rightEdge) ctx.Error("leftEdge", "both patrol edges are needed");
  if (!hpBar || !hpBarPosition || !hpSlider) ctx.Error("hpBar", "the health bar needs its object, anchor and slider");
  if (!audioEdit) ctx.Error("audioEdit", "names no AudioEdit sound bank");
  if (maxHp <= 0) ctx.Error("maxHp", "must be above 0, or the enemy dies at its first frame");
  if (!GetComponent<ItemReward>()) ctx.Error("ItemReward", "the enemy carries no loot table (ItemReward)");
}

bool EnemyController::HiddenByRemoval(const GameObject& o) const {
  return ABIDDefault::HiddenByRemoval(o) || &o == enemyObject.get();
}

void EnemyController::Start() {
  spawner_ = SpawnManager::Instance();
  GameObject* hero = GameObject::FindWithTag(ToString(TypeResourcesTag::Player));
  // Subscribed before the record check: a recorded enemy must hear its return.
  if (SpawnManager* spawner = spawner_.get())
    returnToken_ = spawner->idAction.Subscribe(this, [this](int i) { GetActive(i); });
  // The flag stops Update; the setup below still runs to its end.
  if (!spawner_ || !hero) {
    idle_ = true;
    Log::Error("EnemyController on '{}': no {} in this scene; the enemy stands idle", gameObject()->Path(),
               !spawner_ ? "SpawnManager" : "object tagged \"Player\"");
  }
  rb = GetComponent<Rigidbody2D>();
  if (rb) rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  spriteRenderer = GetComponent<SpriteRenderer>();
  if (spriteRenderer) spriteRenderer->color = defaultColor;
  if (boxCollider) boxCollider->SetEnabled(true);
  // Taken before the first turn. The patrol uses the absolute x, so the authored facing does not
  // matter.
  initScale = transform()->localScale();
  anim = GetComponent<Animator>();
  player = hero;
  currentHp = maxHp;
  currentSpeed = speed;
  currentspeedPatrol = speedPatrol;
  if (hpSlider) {
    hpSlider->maxValue = maxHp;
    hpSlider->SetValue(currentHp);
  }
  // Hiding comes last, so that a later GetActive shows an enemy whose components, health and
  // speeds are already set up.
  if (IsRecorded() && enemyObject) enemyObject->SetActive(false);
}

void EnemyController::OnDestroy() {
  if (SpawnManager* spawner = spawner_.get()) spawner->idAction.Unsubscribe(returnToken_);
}

void EnemyController::Update() {
  if (idle_) return;
  cooldownTimer += Time::deltaTime;
  // Health is tested before anything else, so an enemy with none left cannot attack or move on.
  if (currentHp <= 0) {
    Die();
  } else if (targetPlayer && targetPlayer->targetPlayer) {
    if (PlayerInSight()) {
      // Also while an attack is running: the clip starts over.
      if (cooldownTimer >= attackCooldown) {
        // cooldownTimer starts at infinity and adding deltaTime leaves it there, so the first
        // sighting attacks at once. After that the wait is counted from the last Attack.
        Attack();
      } else if (!isAttacking) {
        LookAtPlayer();
        UpdateCurrentDirection();
        if (anim) anim->SetBool(kMoving, false);
        currentSpeed = 0;
      }
    } else if (!isAttacking) {
      // Undoes the zero set while the enemy stood facing the hero; without this it would chase at
      // speed 0.
      currentSpeed = speed;
      MoveTowardsPlayer();
    }
  } else if (!isAttacking) {
    // Healing needs an empty aggro zone and no running attack, but not a place inside the patrol
    // range.
    RegenerateHealth();
    Wander();
  }
  ShowHealthBar();
}

void EnemyController::Wander() {
  // Local x values are compared, so the enemy and its edges must share a parent for the range to
  // mean anything.
  const float e = transform()->localPosition().x;
  if (!enemy::OutOfRange(leftEdge->transform()->localPosition().x, rightEdge->transform()->localPosition().x, e)) {
    EnemyPatrol();
    // A single wandering frame inside the range clears the count: 3 seconds outside, one frame
    // inside, and the next stray starts from 0. Chasing frames do not reach this method and leave
    // the count as it is.
    returnTimer = 0;
    return;
  }
  returnTimer += Time::deltaTime;
  // The flag keeps a second routine from starting while the first is still putting the enemy back.
  if (returnTimer >= returnToStartPositionTime && !returningToStartPosition) {
    returningToStartPosition = true;
    StartRoutine(ReturnToStartPosition());
  } else {
    EnemyPatrol();
  }
}

void EnemyController::ShowHealthBar() {
  // Without a bar the faster cooldown below is skipped as well.
  if (!hpBar) return;
  if (!isTakingDamage) {
    hpBar->SetActive(false);
    return;
  }
  // With a deltaTime of 0.02 a hurt enemy gains 0.04 a frame, counting the step in Update, so an
  // attackCooldown of 2 passes in about 50 frames instead of 100.
  hpBar->SetActive(true);
  if (hpSlider) hpSlider->SetValue(currentHp);
  // A hurt enemy attacks twice as often.
  cooldownTimer += Time::deltaTime;
  if (hpBarPosition) hpBarPosition->transform()->SetPosition(transform()->position());
}

bool EnemyController::PlayerInSight() const {
  return boxCollider && enemy::PlayerInSight(*boxCollider, *transform(), range, colliderDistance, playerLayer);
}

void EnemyController::LookAtPlayer() {
  if (!player) return;
  // Just the sign of the x scale changes: at -1.5 with the hero to the right it becomes 1.5. At
  // equal x the old facing stays.
  const float dx = player->transform()->position().x - transform()->position().x;
  Vector3 scale = transform()->localScale();
  if (dx > 0) scale.x = std::fabs(scale.x);
  else if (dx < 0) scale.x = -std::fabs(scale.x);
  transform()->SetLocalScale(scale);
}

// Reads the facing from the scale, so it has to follow LookAtPlayer. RangedAttack later sends the
// shot along this direction.
void EnemyController::UpdateCurrentDirection() {
  currentDirection = transform()->localScale().x > 0 ? Vector2{1, 0} : Vector2{-1, 0};
}

void EnemyController::MoveTowardsPlayer() {
  if (!player) return;
  const Vector3 u = enemy::UnitToward(transform()->position(), player->transform()->position());
  LookAtPlayer();
  // The vertical velocity is passed through, so falling goes on during a chase.
  if (rb) rb->SetVelocity({u.x * currentSpeed, rb->velocity().y});
  if (anim) anim->SetBool(kMoving, true);
}

void EnemyController::RegenerateHealth() {
  if (currentHp < maxHp) {
    // The rate per second is regenAmount times healthRegenSpeed: 5 and 2 give 10, or 0.2 in a
    // frame of 0.02 seconds. The minimum stops the last step at maxHp.
    currentHp = std::min(currentHp + regenAmount * healthRegenSpeed * Time::deltaTime, maxHp);
    if (hpSlider) hpSlider->SetValue(currentHp);
  }
  // Full health is what ends the hurt state, and with it the visible bar and the faster cooldown.
  if (currentHp >= maxHp) isTakingDamage = false;
}

Routine EnemyController::ReturnToStartPosition() {
  // The position is checked again a frame later, since patrol may have moved the enemy meanwhile.
  // Flag and timer are cleared once it is found within kAtStart of the local origin.
  while (transform()->localPosition().Magnitude() > kAtStart) {
    transform()->SetLocalPosition({0, 0, 0});
    co_await NextFrame();
  }
  returningToStartPosition = false;
  returnTimer = 0;
}

void EnemyController::EnemyPatrol() {
  // Patrol would overwrite the body's horizontal velocity and cancel the knockback, so it waits
  // until DoNotGetDamage clears the flag.
  if (isGetDamage) return;
  const float x = transform()->position().x;
  if (movingLeft) {
    if (x >= leftEdge->transform()->position().x) MoveInDirection(-1);
    else DirectionChange();
  } else {
    if (x <= rightEdge->transform()->position().x) MoveInDirection(1);
    else DirectionChange();
  }
}

void EnemyController::MoveInDirection(float d) {
  // DirectionChange does not reset the timer when it turns, so the first step away does it;
  // otherwise the next pause would be cut short.
  idleTimer = 0;
  if (anim) anim->SetBool(kMoving, true);
  transform()->SetLocalScale({std::fabs(initScale.x) * d, initScale.y, initScale.z});
  if (rb) rb->SetVelocity({currentspeedPatrol * d, rb->velocity().y});
}

void EnemyController::DirectionChange() {
  // The pause leaves the body's velocity as it was.
  if (anim) anim->SetBool(kMoving, false);
  idleTimer += Time::deltaTime;
  // The comparison is strict: with idleDuration 1 and frames of 0.25 seconds the turn comes on the
  // fifth frame, at 1.25.
  if (idleTimer > idleDuration) movingLeft = !movingLeft;
}

void EnemyController::Attack() {
  isAttacking = true;
  LookAtPlayer();
  // The aim is fixed here for the whole clip; a hero who crosses over before the shot leaves is
  // not followed.
  UpdateCurrentDirection();
  if (anim) {
    anim->SetTrigger(kAttack);
    anim->SetBool(kMoving, false);
  }
  // The cooldown counts from the start of the clip, so one shorter than the clip restarts it.
  cooldownTimer = 0;
}

void EnemyController::ActiveSkill() {
  PlaySound(kAudioAttack, true);
  ShowSkill(true);
}

// Hides the hitbox but leaves isAttacking raised; walking resumes after IsNotAttacking.
void EnemyController::CancelSkill() { ShowSkill(false); }

void EnemyController::IsNotAttacking() { isAttacking = false; }

void EnemyController::RangedAttack() {
  if (!projectileTemplate || !projectileSpawnPoint) {
    Log::Error("EnemyController on '{}': RangedAttack without a projectile template or spawn point", name());
    return;
  }
  GameObject* shot =
      Instantiate(projectileTemplate.get(), projectileSpawnPoint->transform()->position(), Quaternion::identity(), nullptr);
  if (!shot) return;
  if (auto* projectile = shot->GetComponent<EnemyProjectile>()) projectile->SetDirection(currentDirection);
}

void EnemyController::AudioAttack() { PlaySound(kAudioAttack, true); }

void EnemyController::DestroyEnemy() {
  // The object is hidden, not destroyed, so its subscription stays and GetActive can bring it
  // back. The bar is switched off separately because Update no longer does it.
  gameObject()->SetActive(false);
  if (hpBar) hpBar->SetActive(false);
}

void EnemyController::OnTriggerEnter2D(Collider2D& other) {
  // Health is tested rather than isDead, so touching does no harm even between the killing hit and
  // the frame that runs Die.
  if (currentHp <= 0 || !other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>())
    receiver->GetDamage(kContactDamage, true, transform()->position());
}

void EnemyController::GetDamage(float damage, bool, Vector3) {
  if (isDead) return;
  isTakingDamage = true;
  StartRoutine(enemy::FlashRed(spriteRenderer, damageColor, defaultColor, flashDuration));
  // Health may drop below zero: 10 less 15 leaves -5, which picks the kill shake and skips the
  // flinch.
  currentHp -= damage;
  if (hpSlider) hpSlider->SetValue(currentHp);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance())
    camera->strengthShakeCameraCurrent = currentHp > 0 ? kShakeHit : kShakeKill;
  if (EffectManager* effects = EffectManager::Instance())
    effects->SpawnParticle(TyResourcesEffect::Hit, transform()->position() + Vector3{0, distanceDamageEffect, 0}, 1);
  // A killing hit leaves the death to the next frame; a hit mid-attack does not flinch.
  if (!isAttacking && currentHp > 0) Hurt();
}

void EnemyController::Hurt() {
  isGetDamage = true;
  PlaySound(kAudioHurt, true);
  if (anim) anim->SetTrigger(kHurt);
  // The direction runs from the hero to the enemy, so the push is away from the hero.
  if (rb && player) enemy::Knockback(*rb, enemy::UnitToward(player->transform()->position(), transform()->position()), knockbackForce);
  StartRoutine(DoNotGetDamage());
}

Routine EnemyController::DoNotGetDamage() {
  co_await WaitSeconds(kHurtSeconds);
  isGetDamage = false;
}

void EnemyController::Die() {
  // Update calls this on every frame without health; the guard keeps loot, record and hiding to
  // one time per death.
  if (isDead) return;
  isAttacking = false;
  isDead = true;
  // Just the working copies are zeroed; GetActive refills them from speed and speedPatrol.
  currentSpeed = 0;
  currentspeedPatrol = 0;
  if (anim) {
    anim->SetTrigger(kDie);
    anim->SetBool(kMoving, false);
  }
  if (boxCollider) boxCollider->SetEnabled(false);
  // A strike cut short by the death never reaches its CancelSkill.
  ShowSkill(false);
  PlaySound(kAudioDeath, true);
  PlaySound(kAudioAttack, false);
  PlaySound(kAudioHurt, false);
  if (auto* loot = GetComponent<ItemReward>()) loot->GetItem(transform()->position());
  const DataManager* store = DataManager::Instance();
  // The moment is in seconds of play: with 1200 played and apear at 300 the record holds 1500.
  // Without a DataManager the count starts from 0.
  SaveRemoval(apear + (store ? store->timePlayGame : 0));
  StartRoutine(HiddenEnemy());
}

Routine EnemyController::HiddenEnemy() {
  co_await WaitSeconds(kHideAfterDeathSeconds);
  DestroyEnemy();
}

void EnemyController::GetActive(int i) {
  // The broadcast reaches every subscribed enemy, so each one filters by its own id.
  if (i != id) return;
  if (boxCollider) boxCollider->SetEnabled(true);
  if (spriteRenderer) spriteRenderer->color = defaultColor;
  transform()->SetLocalPosition({0, 0, 0});
  currentHp = maxHp;
  currentSpeed = speed;
  currentspeedPatrol = speedPatrol;
  if (hpSlider) {
    hpSlider->maxValue = maxHp;
    hpSlider->SetValue(currentHp);
  }
  // Health and this flag are restored before the objects are shown, so the first frame back does
  // not run into death handling.
  isDead = false;
  gameObject()->SetActive(true);
  // The root needs showing too, because Start hides it for an enemy already recorded.
  if (enemyObject) enemyObject->SetActive(true);
}

void EnemyController::PlaySound(int entry, bool play) {
  if (audioEdit) audioEdit->PlayAudio(entry, play);
}

void EnemyController::ShowSkill(bool show) {
  if (skill) skill->SetActive(show);
}

}  // namespace game
