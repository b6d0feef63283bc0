#pragma once
// The ordinary ground enemy. It patrols between its two edge markers,
// pausing at each; while its aggro zone holds the hero it chases on foot,
// and while the hero stands in its sight box it faces the hero and strikes
// (its `skill` hitbox) or shoots (`projectileTemplate`) through its attack
// clip whenever the cooldown allows. Hit, it flashes, shakes the camera,
// flinches and is pushed back (not while attacking); left alone it
// regenerates, and after straying too long it is put back at its start
// point, the local origin under its parent. It dies the frame after its
// health runs out: loot, and a removal in the stone record with its return
// moment, `apear` seconds of play later. The scene's return scheduler brings
// it back at its start point with full health.
//
// A scene without a return scheduler or a "Player" object cannot run it: it
// logs one error and stands idle.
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

class EnemyController : public ABIDDefault, public IDamageReceiver {
 public:
  // Sound bank entries.
  static constexpr int kAudioAttack = 0, kAudioHurt = 1, kAudioDeath = 2;
  static constexpr float kContactDamage = 15;
  static constexpr float kShakeHit = 0.3f, kShakeKill = 0.4f;
  static constexpr float kHurtSeconds = 0.3f;       // patrol suspended after a hurt
  static constexpr float kHideAfterDeathSeconds = 6;
  static constexpr float kAtStart = 0.1f;           // closer to the origin counts as back at the start

  Ref<GameObject> enemyObject;  // the root hidden while recorded, shown on return
  std::int64_t apear = 0;       // return delay, seconds of play
  float attackCooldown = 0;
  float range = 0;
  bool isAttacking = false;
  Ref<GameObject> projectileTemplate;
  // Transforms are held through their objects.
  Ref<GameObject> projectileSpawnPoint;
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
  float maxHp = 0;
  float speed = 0;
  float currentHp = 0;
  float currentSpeed = 0;
  float distanceDamageEffect = 0;
  bool isTakingDamage = false;
  float healthRegenSpeed = 0;
  float regenAmount = 0;
  Ref<TargetPlayer> targetPlayer;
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

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  // A death hides its own object; a recorded removal hides `enemyObject` too.
  bool HiddenByRemoval(const GameObject& o) const override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  // Leaves the return broadcast, so no broadcast reaches a dead enemy.
  void OnDestroy() override;

  void GetDamage(float damage, bool direction, Vector3 position) override;
  // The return handler: acts only for this enemy's id.
  void GetActive(int i);
  void LookAtPlayer();

  // ---- animation events ----
  void ActiveSkill();
  void CancelSkill();
  void IsNotAttacking();
  void RangedAttack();
  void AudioAttack();
  void DestroyEnemy();

  // Standing idle for want of a return scheduler or a hero.
  bool Idle() const { return idle_; }

 private:
  bool PlayerInSight() const;
  void Attack();
  void UpdateCurrentDirection();
  void MoveTowardsPlayer();
  void RegenerateHealth();
  void Wander();
  void EnemyPatrol();
  void MoveInDirection(float d);
  void DirectionChange();
  void Hurt();
  void Die();
  void ShowHealthBar();
  void PlaySound(int entry, bool play);
  void ShowSkill(bool show);
  Routine ReturnToStartPosition();
  Routine DoNotGetDamage();
  Routine HiddenEnemy();

  Ref<SpawnManager> spawner_;  // whose broadcast this enemy listens to
  EventToken returnToken_ = 0;
  bool idle_ = false;
};

}  // namespace game
