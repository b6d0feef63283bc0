#pragma once
// What the six enemy classes share: the sight box, facing, the chase, the
// patrol and its edge pauses, the return to the start point, regeneration,
// the red flash, the hit effect and camera shake, the death with its loot
// and stone record, the return handler and the contact damage. Each class is
// its own component type: it declares its own fields in its own order, runs
// its own frame, registers only the clip events its clips may raise, and
// hands the core one policy saying how it differs where the enemies differ.
//
// A scene without a "Player" object (or, for an enemy that returns, without
// a return scheduler) cannot run an enemy: it logs one error and stands idle.
#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Event.h"
#include "engine/ui/Slider.h"
#include "play/combat/IDamageReceiver.h"
#include "play/items/ABIDDefault.h"

namespace game {
using namespace engine;

class AudioEdit;
class SpawnManager;
class TargetPlayer;

// How one enemy class differs from the ordinary enemy, one value per step.
struct EnemyPolicy {
  // Start-up: listening to the return broadcast (and leaving it when destroyed).
  enum class Subscription { Listens, None } subscription;
  // Start-up: the stone record. AtStart hides a listed enemy after the set-up;
  // First looks first and, when listed, hides it and does nothing else.
  enum class RecordCheck { AtStart, First, None } recordCheck;
  // What tells it the hero is near.
  enum class Aggro { Zone, OwnTrigger, SightOnly } aggro;
  enum class Chase { Ground, TwoD, Transform, None } chase;
  // In sight while the cooldown still runs.
  enum class InSightCooling { FaceAndStand, KeepChasing, Nothing } inSightCooling;
  enum class Attack { Clip, MinionWhenNoneLives, Never } attack;
  enum class Patrol { Ground, HoldLeftEdgeHeight, Transform, RunAfterHit } patrol;
  // Flinch: pushed back once and the patrol held 0.3 s; RestartAttack: a hit
  // mid-attack starts it over, else a push of 0.2 s by the transform; Run: a
  // run between the edges and 0.2 s of impulses.
  enum class HitResponse { Flinch, RestartAttack, Run } hitResponse;
  enum class Contact { Turning, NoTurning, None } contact;
  // ReturnMoment: apear + play time; Forever: time 0; NotifySpawner: no
  // record, a spawner freed instead.
  enum class DeathRecord { ReturnMoment, Forever, NotifySpawner } deathRecord;
  // HideOwn: its own object and bar hidden 6 s later; DestroyRoot: its root
  // destroyed 6 s later; DestroyRootLater: its root destroyed `timeDestroy` later.
  enum class AfterDeath { HideOwn, DestroyRoot, DestroyRootLater } afterDeath;
  // The body collider: on at start-up and return, off while dead; or never touched.
  enum class Collider { OnWhileAlive, Untouched } collider;
  // The sound bank: attack, hurt, death; hurt, death; none.
  enum class Sounds { AttackHurtDeath, HurtDeath, None } sounds;
};

class EnemyCore : public ABIDDefault, public IDamageReceiver {
 public:
  static constexpr float kContactDamage = 15;
  static constexpr float kShakeHit = 0.3f, kShakeKill = 0.4f;
  static constexpr float kHurtSeconds = 0.3f;  // patrol suspended after a flinch
  static constexpr float kPushSeconds = 0.2f;  // the push of the older and the passive enemy
  static constexpr float kHideAfterDeathSeconds = 6;
  static constexpr float kAtStart = 0.1f;  // closer to the origin counts as back at the start

  explicit EnemyCore(const EnemyPolicy& policy) : policy_(policy) {}

  // Every field any class declares; each class names its own in its own order.
  Ref<GameObject> enemyObject;  // the root hidden while recorded, shown on return
  std::int64_t apear = 0;       // return delay, seconds of play
  float attackCooldown = 0;
  float range = 0;
  bool isAttacking = false;
  Ref<GameObject> projectileTemplate;  // a spawner's minion template
  // Transforms are held through their objects.
  Ref<GameObject> projectileSpawnPoint;
  Ref<GameObject> currentEnemy;  // a spawner's minion now alive; a destroyed one counts as none
  float colliderDistance = 0;
  Ref<BoxCollider2D> boxCollider;
  LayerMask playerLayer;
  // Seconds since the last attack began. Not a declared field: infinity has
  // no JSON form, and the first attack must come as soon as the hero is in sight.
  float cooldownTimer = std::numeric_limits<float>::infinity();
  Ref<GameObject> player;
  Ref<GameObject> hpBar;
  Ref<GameObject> hpBarPosition;
  Ref<Slider> hpSlider;
  Ref<GameObject> skill;  // the melee hitbox
  float maxHp = 0;        // full health
  float speed = 0;
  float currentHp = 0;
  float currentSpeed = 0;
  float distanceDamageEffect = 0;
  bool isTakingDamage = false;  // the passive enemy: running
  float healthRegenSpeed = 0;
  float regenAmount = 0;
  Ref<TargetPlayer> targetPlayer;
  bool ownAggro = false;  // the older enemy's own trigger holds the hero
  Ref<GameObject> leftEdge, rightEdge;
  float speedPatrol = 0;
  float currentspeedPatrol = 0;
  float returnToStartPositionTime = 0;
  bool returningToStartPosition = false;
  float returnTimer = 0;
  Vector3 initScale{1, 1, 1};
  bool movingLeft = false;
  float idleDuration = 0;
  float idleTimer = 0;
  float knockbackForce = 1;
  float timeToStopMoving = 0;  // seconds of running after a hit
  float moveCooldown = 0;      // time left of the current run
  float timeDestroy = 0;       // seconds from death to the root's destruction
  bool isDead = false;
  bool isGetDamage = false;
  Color defaultColor = Color{1, 1, 1, 1};
  Color damageColor = Color{1, 0, 0, 1};
  float flashDuration = 0.5f;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<AudioEdit> audioEdit;
  Ref<Animator> anim;
  Vector2 currentDirection{-1, 0};
  Ref<Rigidbody2D> rb;

  void OnLoaded(LoadContext& ctx) override;
  // A recorded enemy hides its whole root, not only its body.
  bool HiddenByRemoval(const GameObject& o) const override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnDisable() override;
  // Leaves the return broadcast, so no broadcast reaches a dead enemy.
  void OnDestroy() override;

  void GetDamage(float damage, bool direction, Vector3 position) override;
  // The return handler: acts only for this enemy's id.
  void GetActive(int i);
  void LookAtPlayer();

  // ---- animation events; each class registers its own ----
  void ActiveSkill();
  void CancelSkill();
  void IsNotAttacking();
  void RangedAttack();
  void AudioAttack();
  void DestroyEnemy();

  // Standing idle for want of a return scheduler or a hero.
  bool Idle() const { return idle_; }
  const EnemyPolicy& Policy() const { return policy_; }

 protected:
  // Which of the optional fields an ordinary enemy's variant declares.
  struct Declares {
    bool skill = true;
    bool projectile = true;  // template and spawn point
    bool minion = false;     // the spawner's `currentEnemy`, after the spawn point
  };
  // The ordinary enemy's fields in their order.
  void OrdinaryFields(FieldSet& f, Declares declares);
  // The ordinary enemy's frame, which the flyer, the spawner and its minion share.
  void OrdinaryFrame();

  bool Aggro() const;
  bool PlayerInSight() const;
  bool OutOfRange() const;
  // One more frame out of range; the return routine starts when it is due.
  // False when it did not start (the caller patrols).
  bool Stray();
  void Attack();
  void UpdateCurrentDirection();
  void MoveTowardsPlayer();
  void RegenerateHealth();
  void EnemyPatrol();
  void MoveInDirection(float d);
  void DirectionChange();
  void Die();
  void DropLoot();
  // The stone record of the death, as the policy says; never for a marked minion.
  void RecordDeath();
  bool Marked() const;  // carries DestroyObject
  void ShowSkill(bool show);
  void PlaySound(int entry, bool play);
  void ShakeAndSpark(float strength);
  void Flash();
  void SetMoving(bool moving);
  void SetTrigger(const char* name);
  Vector3 AwayFromPlayer() const;

  static constexpr const char* kAttack = "attack";
  static constexpr const char* kHurt = "hurt";
  static constexpr const char* kDie = "die";
  static constexpr const char* kMoving = "moving";

 private:
  bool ListedAtStart() const { return !Marked() && IsRecorded(); }
  void SetUp();
  void WanderOrdinary();
  void ShowHealthBar();
  void Hurt();
  int SoundEntry(int ordinary) const;
  Routine ReturnToStartPosition();
  Routine DoNotGetDamage();
  Routine HiddenEnemy();
  Routine Push(Vector3 direction);
  Routine Impulses(Vector3 direction);

  EnemyPolicy policy_;
  Ref<SpawnManager> spawner_;  // whose broadcast this enemy listens to
  EventToken returnToken_ = 0;
  int aggroInside_ = 0;  // "Player" colliders inside the older enemy's own trigger
  bool idle_ = false;  // also the older enemy found listed: hidden for good, it runs nothing
};

}  // namespace game
