/*
 * Holds the behaviour shared by several enemies, with their differences read from policy_ at the
 * points where they part. Start and SetUp prepare the state, after which OrdinaryFrame, or a
 * subclass's own Update, combines the same parts: aggro, sight, chase, patrol and attack.
 * GetDamage changes health and starts the reaction; death is left to the frame code, which pays
 * the loot and records it as the policy says. Clip events open and close the hitbox, fire shots
 * and end attacks. For enemies that listen to the return broadcast, GetActive reverses a death.
 */
#include "play/enemies/EnemyCore.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioEdit.h"
#include "core/services/EffectManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/enemies/DestroyObject.h"
#include "play/enemies/EnemyProjectile.h"
#include "play/enemies/EnemyRules.h"
#include "play/enemies/EnemySpawner.h"
#include "play/items/ItemReward.h"
#include "play/items/SpawnManager.h"
#include "play/world/TargetPlayer.h"

namespace game {

using P = EnemyPolicy;

namespace {
// Callers use these numbers whatever the enemy's own bank looks like; SoundEntry converts them
// before playing.
constexpr int kSoundAttack = 0, kSoundHurt = 1, kSoundDeath = 2;  // the ordinary bank
}  // namespace

// The flags leave out keys that some enemies do not have. Enemy lists its fields itself, because
// there the key maxHp stands for currentHp.
void EnemyCore::OrdinaryFields(FieldSet& f, Declares declares) {
  ABIDDefault::Fields(f);
  f("enemyObject", enemyObject);
  f("apear", apear);
  f("attackCooldown", attackCooldown);
  f("range", range);
  f("isAttacking", isAttacking);
  if (declares.projectile) {
    f("projectileTemplate", projectileTemplate);
    f("projectileSpawnPoint", projectileSpawnPoint);
  }
  if (declares.minion) f("currentEnemy", currentEnemy);
  f("colliderDistance", colliderDistance);
  f("boxCollider", boxCollider);
  f("playerLayer", playerLayer);
  f("player", player);
  f("hpBar", hpBar);
  f("hpBarPosition", hpBarPosition);
  f("hpSlider", hpSlider);
  if (declares.skill) f("skill", skill);
  f("maxHp", maxHp);
  f("speed", speed);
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

void EnemyCore::OnLoaded(LoadContext& ctx) {
  ABIDDefault::OnLoaded(ctx);
  // What every enemy is authored with; a gap would stop it at its first frame.
  if (!enemyObject) ctx.Error("enemyObject", "names no root object to hide while recorded");
  if (!boxCollider) ctx.Error("boxCollider", "names no BoxCollider2D, so the enemy has no sight box");
  if (policy_.aggro == P::Aggro::Zone && !targetPlayer) ctx.Error("targetPlayer", "names no TargetPlayer aggro zone");
  // OutOfRange and EnemyPatrol follow both references without a null check.
  if (!leftEdge || !rightEdge) ctx.Error("leftEdge", "both patrol edges are needed");
  if (!hpBar || !hpBarPosition || !hpSlider) ctx.Error("hpBar", "the health bar needs its object, anchor and slider");
  if (policy_.sounds != P::Sounds::None && !audioEdit) ctx.Error("audioEdit", "names no AudioEdit sound bank");
  // The older enemy keeps its health in the field it calls maxHp.
  const bool older = policy_.hitResponse == P::HitResponse::RestartAttack;
  if ((older ? currentHp : maxHp) <= 0) ctx.Error("maxHp", "must be above 0, or the enemy dies at its first frame");
  if (!GetComponent<ItemReward>()) ctx.Error("ItemReward", "the enemy carries no loot table (ItemReward)");
}

void EnemyCore::Start() {
  // This check comes before the hero search and the subscription, so an enemy gone for good
  // listens to nothing and logs nothing.
  if (policy_.recordCheck == P::RecordCheck::First && ListedAtStart()) {
    // Gone for good: hidden, and nothing else is set up.
    idle_ = true;
    if (enemyObject) enemyObject->SetActive(false);
    return;
  }
  GameObject* hero = GameObject::FindWithTag(ToString(TypeResourcesTag::Player));
  const bool listens = policy_.subscription == P::Subscription::Listens;
  // Subscribed before the record check: a recorded enemy must hear its return.
  if (listens) {
    spawner_ = SpawnManager::Instance();
    if (SpawnManager* spawner = spawner_.get())
      returnToken_ = spawner->idAction.Subscribe(this, [this](int i) { GetActive(i); });
  }
  // A missing SpawnManager matters just to enemies that listen; a missing hero idles every kind.
  if ((listens && !spawner_) || !hero) {
    idle_ = true;
    Log::Error("{} on '{}': no {} in this scene; the enemy stands idle", TypeName(), gameObject()->Path(),
               !hero ? "object tagged \"Player\"" : "SpawnManager");
  }
  player = hero;
  SetUp();
  // Done after SetUp, so a recorded enemy already has its components and full health when
  // GetActive shows it.
  if (policy_.recordCheck == P::RecordCheck::AtStart && ListedAtStart() && enemyObject) enemyObject->SetActive(false);
}

void EnemyCore::SetUp() {
  // An enemy that chases by transform fetches no body, and the velocity writes guarded by rb then
  // do nothing for it.
  if (policy_.chase != P::Chase::Transform) {
    rb = GetComponent<Rigidbody2D>();
    if (rb) rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  }
  spriteRenderer = GetComponent<SpriteRenderer>();
  if (spriteRenderer) spriteRenderer->color = defaultColor;
  if (policy_.collider == P::Collider::OnWhileAlive && boxCollider) boxCollider->SetEnabled(true);
  initScale = transform()->localScale();
  anim = GetComponent<Animator>();
  // The older enemy starts with its authored health, which its slider keeps as the full one.
  if (policy_.hitResponse == P::HitResponse::RestartAttack) maxHp = currentHp;
  // An older enemy authored with 80 has just had maxHp set to 80, so nothing changes here. Any
  // other starts full, whatever currentHp was loaded.
  currentHp = maxHp;
  currentSpeed = speed;
  currentspeedPatrol = speedPatrol;
  if (hpSlider) {
    // The maximum goes in before the value, so the value is not set against an outdated range.
    hpSlider->maxValue = maxHp;
    hpSlider->SetValue(currentHp);
  }
}

void EnemyCore::OnDestroy() {
  // Enemies that do not listen leave spawner_ empty and have nothing to unsubscribe.
  if (SpawnManager* spawner = spawner_.get()) spawner->idAction.Unsubscribe(returnToken_);
}

void EnemyCore::OrdinaryFrame() {
  if (idle_) return;
  cooldownTimer += Time::deltaTime;
  // Dying takes precedence over aggro, so an enemy out of health cannot begin another attack.
  if (currentHp <= 0) {
    Die();
  } else if (Aggro()) {
    if (PlayerInSight()) {
      // Also while an attack is running: the clip starts over.
      if (cooldownTimer >= attackCooldown) {
        // While currentEnemy is set the enemy does nothing here and its cooldown keeps growing, so
        // the next attack comes on the first frame that finds the reference empty and the hero in
        // sight.
        if (policy_.attack != P::Attack::MinionWhenNoneLives || !currentEnemy) Attack();
      } else if (!isAttacking) {
        // This kind closes in between attacks; the other stops walking and keeps turning to face
        // the hero.
        if (policy_.inSightCooling == P::InSightCooling::KeepChasing) {
          MoveTowardsPlayer();
        } else {
          LookAtPlayer();
          UpdateCurrentDirection();
          SetMoving(false);
          currentSpeed = 0;
        }
      }
    } else if (!isAttacking) {
      // The standing branch above leaves currentSpeed at 0, so it has to be restored before the
      // chase uses it.
      currentSpeed = speed;
      MoveTowardsPlayer();
    }
  } else if (!isAttacking) {
    RegenerateHealth();
    WanderOrdinary();
  }
  ShowHealthBar();
}

void EnemyCore::WanderOrdinary() {
  if (!OutOfRange()) {
    EnemyPatrol();
    // One wandering frame in range discards the time collected outside. Frames spent chasing or
    // attacking neither add to it nor clear it.
    returnTimer = 0;
  } else if (!Stray()) {
    EnemyPatrol();
  }
}

bool EnemyCore::HiddenByRemoval(const GameObject& o) const {
  return ABIDDefault::HiddenByRemoval(o) || &o == enemyObject.get();
}

bool EnemyCore::Aggro() const {
  switch (policy_.aggro) {
    case P::Aggro::Zone: return targetPlayer && targetPlayer->targetPlayer;
    case P::Aggro::OwnTrigger: return ownAggro;
    // Sight alone gives no aggro here, so OrdinaryFrame would just let such an enemy wander;
    // reacting to sight is up to its own Update.
    case P::Aggro::SightOnly: return false;
  }
  return false;
}

// The three values are local x positions, comparable only while the enemy and both edges share a
// parent.
bool EnemyCore::OutOfRange() const {
  return enemy::OutOfRange(leftEdge->transform()->localPosition().x, rightEdge->transform()->localPosition().x,
                           transform()->localPosition().x);
}

// Counts time outside the range and reports true on the one frame that starts the return. With
// returnToStartPositionTime at 5 it answers false until 5 seconds have added up, then true once,
// then false while the routine runs. On false the callers patrol.
bool EnemyCore::Stray() {
  returnTimer += Time::deltaTime;
  if (returnTimer < returnToStartPositionTime || returningToStartPosition) return false;
  returningToStartPosition = true;
  StartRoutine(ReturnToStartPosition());
  return true;
}

void EnemyCore::ShowHealthBar() {
  // Leaving here also skips the extra cooldown step below, so an enemy without a bar attacks at
  // its normal pace when hurt.
  if (!hpBar) return;
  if (!isTakingDamage) {
    hpBar->SetActive(false);
    return;
  }
  hpBar->SetActive(true);
  if (hpSlider) hpSlider->SetValue(currentHp);
  // A hurt enemy attacks twice as often.
  cooldownTimer += Time::deltaTime;
  if (hpBarPosition) hpBarPosition->transform()->SetPosition(transform()->position());
}

bool EnemyCore::PlayerInSight() const {
  return boxCollider && enemy::PlayerInSight(*boxCollider, *transform(), range, colliderDistance, playerLayer);
}

void EnemyCore::LookAtPlayer() {
  if (!player) return;
  const float dx = player->transform()->position().x - transform()->position().x;
  Vector3 scale = transform()->localScale();
  // Turning changes the sign and keeps the size, so a scale of 2 becomes -2 for a hero on the
  // left. A hero at the same x leaves the facing alone.
  if (dx > 0) scale.x = std::fabs(scale.x);
  else if (dx < 0) scale.x = -std::fabs(scale.x);
  transform()->SetLocalScale(scale);
}

// Depends on the scale LookAtPlayer has just set, so the order of the two calls matters. The
// result is the direction given to a projectile.
void EnemyCore::UpdateCurrentDirection() {
  currentDirection = transform()->localScale().x > 0 ? Vector2{1, 0} : Vector2{-1, 0};
}

void EnemyCore::MoveTowardsPlayer() {
  if (!player) return;
  const Vector3 target = player->transform()->position();
  const Vector3 here = transform()->position();
  switch (policy_.chase) {
    case P::Chase::Ground: {
      // The horizontal speed falls as the hero is higher or lower.
      const Vector3 u = enemy::UnitToward(here, target);
      LookAtPlayer();
      // With the hero 3 to the right and 4 up, the unit vector's x is 0.6, so a currentSpeed of 5
      // gives 3 across. The vertical velocity stays with the physics.
      if (rb) rb->SetVelocity({u.x * currentSpeed, rb->velocity().y});
      break;
    }
    case P::Chase::TwoD: {
      const Vector3 u = enemy::UnitToward(here, target);
      LookAtPlayer();
      // Both axes are driven, so the enemy keeps its full speed at any angle, and its earlier
      // vertical velocity is replaced.
      if (rb) rb->SetVelocity({u.x * currentSpeed, u.y * currentSpeed});
      break;
    }
    case P::Chase::Transform:
      // Height and depth stay the enemy's own. A step is at most speed times deltaTime, 0.08 for a
      // speed of 4 and a frame of 0.02, and it stops at the hero's x instead of passing it.
      transform()->SetPosition(Vector3::MoveTowards(here, {target.x, here.y, here.z}, speed * Time::deltaTime));
      break;
    // Returns before the walking animation is switched on.
    case P::Chase::None: return;
  }
  SetMoving(true);
  if (policy_.chase == P::Chase::Transform) LookAtPlayer();
}

void EnemyCore::RegenerateHealth() {
  if (currentHp < maxHp) {
    // regenAmount and healthRegenSpeed multiply to health per second, so 4 and 0.5 restore 2 each
    // second, capped at maxHp.
    currentHp = std::min(currentHp + regenAmount * healthRegenSpeed * Time::deltaTime, maxHp);
    if (hpSlider) hpSlider->SetValue(currentHp);
  }
  // Tested outside the block above, so an enemy that is already full also drops its hurt state.
  if (currentHp >= maxHp) isTakingDamage = false;
}

Routine EnemyCore::ReturnToStartPosition() {
  // Each pass places the enemy at the local origin and looks again on the next frame, because
  // patrol can move it in between. Until it is found close enough, the raised flag keeps Stray
  // from starting another return.
  while (transform()->localPosition().Magnitude() > kAtStart) {
    transform()->SetLocalPosition({0, 0, 0});
    co_await NextFrame();
  }
  returningToStartPosition = false;
  returnTimer = 0;
}

void EnemyCore::EnemyPatrol() {
  // Only the ordinary patrol pauses after a flinch.
  const bool suspendable = policy_.patrol == P::Patrol::Ground || policy_.patrol == P::Patrol::HoldLeftEdgeHeight;
  if (suspendable && isGetDamage) return;
  // World positions decide the turn here, while OutOfRange compares local ones.
  const float x = transform()->position().x;
  if (movingLeft) {
    if (x >= leftEdge->transform()->position().x) MoveInDirection(-1);
    else DirectionChange();
  } else {
    if (x <= rightEdge->transform()->position().x) MoveInDirection(1);
    else DirectionChange();
  }
}

void EnemyCore::MoveInDirection(float d) {
  // The pause timer is cleared by walking, not by turning, so each new pause lasts its full
  // idleDuration.
  idleTimer = 0;
  SetMoving(true);
  // d is -1 or 1 and becomes the sign of the x scale; the absolute value keeps an enemy authored
  // facing left from walking backwards.
  transform()->SetLocalScale({std::fabs(initScale.x) * d, initScale.y, initScale.z});
  switch (policy_.patrol) {
    case P::Patrol::Ground:
      if (rb) rb->SetVelocity({currentspeedPatrol * d, rb->velocity().y});
      break;
    case P::Patrol::HoldLeftEdgeHeight: {
      if (rb) rb->SetVelocity({currentspeedPatrol * d, rb->velocity().y});
      // Settles at the left edge's height, a share of the way each frame.
      const Vector3 here = transform()->position();
      const Vector3 level{here.x, leftEdge->transform()->position().y, here.z};
      // A frame of 0.02 seconds closes 2 percent of the height gap, so a gap of 1 becomes 0.98.
      // The clamp keeps a very long frame from overshooting.
      transform()->SetPosition(Vector3::Lerp(here, level, Mathf::Clamp01(Time::deltaTime)));
      break;
    }
    case P::Patrol::Transform: {
      Vector3 p = transform()->position();
      // Uses the authored speedPatrol, not currentspeedPatrol, so stopping this kind of patrol
      // means zeroing speedPatrol itself.
      p.x += Time::deltaTime * d * speedPatrol;
      transform()->SetPosition(p);
      break;
    }
    case P::Patrol::RunAfterHit:
      // The run goes at currentSpeed, which Die sets to 0 and GetActive refills from speed.
      if (rb) rb->SetVelocity({currentSpeed * d, rb->velocity().y});
      break;
  }
}

void EnemyCore::DirectionChange() {
  // The pause leaves the body's velocity as it was.
  SetMoving(false);
  idleTimer += Time::deltaTime;
  // The turn takes effect on the next frame, when the enemy is on the inner side of its new target
  // edge and starts walking.
  if (idleTimer > idleDuration) movingLeft = !movingLeft;
}

void EnemyCore::Attack() {
  // Other enemies sound their attack from the clip events; this kind does it as the attack starts.
  if (policy_.attack == P::Attack::MinionWhenNoneLives) PlaySound(kSoundAttack, true);
  isAttacking = true;
  LookAtPlayer();
  UpdateCurrentDirection();
  SetTrigger(kAttack);
  SetMoving(false);
  // Counted from the start of the attack, so a cooldown shorter than the clip starts the clip
  // over.
  cooldownTimer = 0;
}

void EnemyCore::ActiveSkill() {
  PlaySound(kSoundAttack, true);
  ShowSkill(true);
}

void EnemyCore::CancelSkill() { ShowSkill(false); }

// Lets the enemy walk, patrol and regenerate again. CancelSkill does not do this; it just hides
// the hitbox.
void EnemyCore::IsNotAttacking() { isAttacking = false; }

void EnemyCore::RangedAttack() {
  if (!projectileTemplate || !projectileSpawnPoint) {
    Log::Error("{} on '{}': RangedAttack without a projectile template or spawn point", TypeName(), name());
    return;
  }
  GameObject* shot =
      Instantiate(projectileTemplate.get(), projectileSpawnPoint->transform()->position(), Quaternion::identity(), nullptr);
  if (!shot) return;
  // The shot takes the direction stored when the attack began, even if the hero has since changed
  // sides.
  if (auto* projectile = shot->GetComponent<EnemyProjectile>()) projectile->SetDirection(currentDirection);
}

void EnemyCore::AudioAttack() { PlaySound(kSoundAttack, true); }

void EnemyCore::DestroyEnemy() {
  // Destroying the root leaves nothing to bring back. Hiding the object keeps the enemy and its
  // subscription, which a return needs.
  if (policy_.afterDeath == P::AfterDeath::DestroyRoot) Destroy(enemyObject.get());
  else gameObject()->SetActive(false);
  if (hpBar) hpBar->SetActive(false);
}

void EnemyCore::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  if (policy_.aggro == P::Aggro::OwnTrigger) {
    // Counted before the contact and health checks, so that each exit finds its matching entry
    // even for a harmless or dying enemy.
    ++aggroInside_;
    ownAggro = true;
  }
  if (policy_.contact == P::Contact::None || currentHp <= 0) return;
  auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>();
  if (!receiver) return;
  // Without a direction the hero does not turn toward the enemy.
  if (policy_.contact == P::Contact::Turning) receiver->GetDamage(kContactDamage, true, transform()->position());
  else receiver->GetDamage(kContactDamage, false, {0, 0, 0});
}

void EnemyCore::OnTriggerExit2D(Collider2D& other) {
  // The hero brings several colliders: counted like an aggro zone.
  if (policy_.aggro != P::Aggro::OwnTrigger || aggroInside_ == 0) return;
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  --aggroInside_;
  // With two of the hero's colliders inside, the first exit leaves a count of 1 and the aggro
  // stays; the second ends it.
  ownAggro = aggroInside_ > 0;
}

void EnemyCore::OnDisable() {
  // A hidden enemy keeps no count: the contacts begin again when it is shown.
  aggroInside_ = 0;
  if (policy_.aggro == P::Aggro::OwnTrigger) ownAggro = false;
}

void EnemyCore::GetDamage(float damage, bool, Vector3) {
  // Hits after Die change nothing, so they cannot bring back the bar or the flash.
  if (isDead) return;
  isTakingDamage = true;
  switch (policy_.hitResponse) {
    case P::HitResponse::Flinch:
      Flash();
      currentHp -= damage;
      if (hpSlider) hpSlider->SetValue(currentHp);
      ShakeAndSpark(currentHp > 0 ? kShakeHit : kShakeKill);
      // A killing hit leaves the death to the next frame; a hit mid-attack does not flinch.
      if (!isAttacking && currentHp > 0) Hurt();
      break;
    case P::HitResponse::RestartAttack:
      Flash();
      currentHp -= damage;
      if (hpSlider) hpSlider->SetValue(currentHp);
      ShakeAndSpark(kShakeHit);
      // A hit mid-attack also resets the cooldown through Attack, and the enemy is neither pushed
      // nor given its hurt animation.
      if (isAttacking) {
        Attack();
      } else {
        SetTrigger(kHurt);
        // The direction is worked out once, at the hit, so the push keeps its line even if the
        // hero moves.
        StartRoutine(Push(AwayFromPlayer()));
      }
      break;
    case P::HitResponse::Run:
      // The run starts or goes on; its time left is not reset, so hits do not lengthen it.
      SetTrigger(kHurt);
      PlaySound(kSoundHurt, true);
      Flash();
      StartRoutine(Impulses(AwayFromPlayer()));
      currentHp -= damage;
      if (hpSlider) hpSlider->SetValue(currentHp);
      ShakeAndSpark(kShakeHit);
      break;
  }
}

void EnemyCore::Flash() { StartRoutine(enemy::FlashRed(spriteRenderer, damageColor, defaultColor, flashDuration)); }

void EnemyCore::ShakeAndSpark(float strength) {
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = strength;
  if (EffectManager* effects = EffectManager::Instance())
    effects->SpawnParticle(TyResourcesEffect::Hit, transform()->position() + Vector3{0, distanceDamageEffect, 0}, 1);
}

Vector3 EnemyCore::AwayFromPlayer() const {
  // Without a hero the zero vector makes every push come to nothing.
  return player ? enemy::UnitToward(player->transform()->position(), transform()->position()) : Vector3{0, 0, 0};
}

void EnemyCore::Hurt() {
  // Raised before the knockback so that the next patrol step does not overwrite the pushed
  // velocity; DoNotGetDamage lowers it after kHurtSeconds.
  isGetDamage = true;
  PlaySound(kSoundHurt, true);
  SetTrigger(kHurt);
  if (rb) enemy::Knockback(*rb, AwayFromPlayer(), knockbackForce);
  StartRoutine(DoNotGetDamage());
}

Routine EnemyCore::DoNotGetDamage() {
  co_await WaitSeconds(kHurtSeconds);
  isGetDamage = false;
}

Routine EnemyCore::Push(Vector3 direction) {
  for (float t = 0; t < kPushSeconds; t += Time::deltaTime) {
    // Each step is scaled by deltaTime, so the total shift is about knockbackForce times
    // kPushSeconds at any frame rate.
    transform()->SetPosition(transform()->position() + direction * (knockbackForce * Time::deltaTime));
    co_await NextFrame();
  }
}

Routine EnemyCore::Impulses(Vector3 direction) {
  for (float t = 0; t < kPushSeconds; t += Time::deltaTime) {
    // A whole impulse is added every frame, so the body gains speed throughout kPushSeconds rather
    // than in one jolt.
    if (rb) rb->AddForce({direction.x * knockbackForce, direction.y * knockbackForce}, ForceMode2D::Impulse);
    co_await NextFrame();
  }
}

void EnemyCore::Die() {
  // OrdinaryFrame calls Die on every frame without health; past this guard each death pays and
  // records once.
  if (isDead) return;
  isAttacking = false;
  isDead = true;
  if (policy_.hitResponse == P::HitResponse::Run) isTakingDamage = false;  // the run ends
  currentSpeed = 0;
  currentspeedPatrol = 0;
  SetTrigger(kDie);
  SetMoving(false);
  if (policy_.collider == P::Collider::OnWhileAlive && boxCollider) boxCollider->SetEnabled(false);
  // A strike cut short by the death never reaches its CancelSkill.
  ShowSkill(false);
  PlaySound(kSoundDeath, true);
  PlaySound(kSoundAttack, false);
  PlaySound(kSoundHurt, false);
  DropLoot();
  RecordDeath();
  // The wait leaves the body in view for kHideAfterDeathSeconds before DestroyEnemy hides or
  // destroys it.
  StartRoutine(HiddenEnemy());
}

void EnemyCore::DropLoot() {
  if (auto* loot = GetComponent<ItemReward>()) loot->GetItem(transform()->position());
}

void EnemyCore::RecordDeath() {
  switch (policy_.deathRecord) {
    case P::DeathRecord::ReturnMoment: {
      // An enemy carrying a DestroyObject component writes no removal here.
      if (Marked()) return;
      const DataManager* store = DataManager::Instance();
      // The return moment is play time plus delay: 600 seconds played and an apear of 120 give
      // 720.
      SaveRemoval(apear + (store ? store->timePlayGame : 0));
      return;
    }
    case P::DeathRecord::Forever:
      // A removal for good is written with 0 in place of a return moment.
      if (!Marked()) SaveRemoval(0);
      return;
    case P::DeathRecord::NotifySpawner:
      // The first spawner found is freed, not necessarily the one that released this minion.
      if (EnemySpawner* spawner = FindObjectOfType<EnemySpawner>()) spawner->OnEnemyDeath();
      return;
  }
}

bool EnemyCore::Marked() const { return GetComponent<DestroyObject>() != nullptr; }

Routine EnemyCore::HiddenEnemy() {
  co_await WaitSeconds(kHideAfterDeathSeconds);
  DestroyEnemy();
}

void EnemyCore::GetActive(int i) {
  // All listening enemies hear each broadcast, and the id picks the one that returns.
  if (i != id) return;
  if (policy_.collider == P::Collider::OnWhileAlive) {
    if (boxCollider) boxCollider->SetEnabled(true);
    if (spriteRenderer) spriteRenderer->color = defaultColor;
  }
  transform()->SetLocalPosition({0, 0, 0});
  currentHp = maxHp;
  currentSpeed = speed;
  currentspeedPatrol = speedPatrol;
  if (hpSlider) {
    hpSlider->maxValue = maxHp;
    hpSlider->SetValue(currentHp);
  }
  // Cleared before the objects are shown, and after the health is full, so the next frame treats
  // the enemy as living and hits count again.
  isDead = false;
  gameObject()->SetActive(true);
  if (enemyObject) enemyObject->SetActive(true);
}

int EnemyCore::SoundEntry(int ordinary) const {
  switch (policy_.sounds) {
    case P::Sounds::AttackHurtDeath: return ordinary;
    // An attack request becomes -1, which PlaySound drops, so shared code may ask for the attack
    // sound without checking the policy.
    case P::Sounds::HurtDeath: return ordinary - 1;  // no attack sound: hurt 0, death 1
    case P::Sounds::None: return -1;
  }
  return -1;
}

void EnemyCore::PlaySound(int entry, bool play) {
  const int index = SoundEntry(entry);
  if (audioEdit && index >= 0) audioEdit->PlayAudio(index, play);
}

void EnemyCore::ShowSkill(bool show) {
  if (skill) skill->SetActive(show);
}

void EnemyCore::SetMoving(bool moving) {
  // The guard here and in SetTrigger lets an enemy without an Animator run the same logic
  // unanimated.
  if (anim) anim->SetBool(kMoving, moving);
}

void EnemyCore::SetTrigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

}  // namespace game
