#pragma once
// The hub of the hero: owns the references to the player's parts and runs
// their per-frame work in a fixed order, answers the ground, surface and wall
// probes, holds the body's freeze constraints, gives and takes control (its
// own enabled switch), loads the hero's resources at scene start and saves
// them after every change. Whatever acts on the hero from outside goes
// through it.
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesItem.h"
#include "core/services/ResourcesUIManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class DamageReceiverOfPlayer;
class PlayerAnimation;
class PlayerAudio;
class PlayerEffect;
class PlayerInfor;
class PlayerJump;
class PlayerMovement;
class PlayerSkill;

class PlayerController : public Behaviour, public IPlayerHub {
 public:
  // What the continue after death restores.
  static constexpr float hpResetADS = 100;
  static constexpr float hpReset = 50;
  static constexpr float ManaResetADS = 100;
  static constexpr float ManaReset = 50;
  static constexpr float damageReset = 1;

  Ref<GameObject> direction;  // its horizontal scale is the facing
  Ref<Rigidbody2D> rigid;
  Ref<PlayerMovement> playerMovement;
  Ref<PlayerJump> playerJump;
  Ref<PlayerSkill> playerSkill;  // the combos and the dash; none in bare test rigs
  Ref<PlayerAnimation> playerAnimation;
  Ref<PlayerEffect> playerEffect;  // dust; none in bare test rigs
  Ref<PlayerAudio> playerAudio;    // the hero's own sounds
  Ref<PlayerInfor> playerInfor;
  Ref<DamageReceiverOfPlayer> damageReceiverOfPlayer;
  bool checkGround = false;
  int layerIndex = -1;  // surface kind under the feet, -1 for none
  bool checkWall = false;
  Ref<BoxCollider2D> boxCollider2D_Ch;  // must touch the surface for its kind to count
  Predicate<float> checkAllowGetDamage;  // the hit-absorb hook
  Ref<GameObject> ground;  // the foot probe point
  Vector2 sizeJump{0.5f, 0.04f};
  LayerMask layerMaskJump;
  Ref<GameObject> wall;  // the wall probe point
  Vector2 sizeWallSlide{0.8f, 0.6f};
  LayerMask layerMaskWallSlide;
  std::vector<LayerMask> layerMasks;  // one per surface kind; the index is the kind

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- probes ----
  bool IsGround() const;
  int IndexLayerMasksIsWalking() const;
  bool IsWall() const;
  bool IsWallRight(bool right) const;
  bool IsGroundTopAndBot() const;

  // ---- the body ----
  void ResetVelocityAndForce();
  void AddForce(Vector2 force);
  void SetAllFreeze();
  void SetXFreeze();
  void ResetFreeze();

  // ---- control and resources ----
  void ActivePlayer(bool active, bool activeAnimator) override;
  void NotGetDamage() override;
  void SetPlayerInfor() override;
  void GetItem(TypeResourcesItem type, int count, float rate);
  void SaveDataInfor();
  bool CheckFullHP() const;
  bool CheckFullMana() const;
  // Pet bonuses, each undone by 0.
  void SetSpeedMove(float n);
  void SetSpeedAttack(float n);
  void SetDefense(float n);
  // The death's save: full health and mana, multiplier 1, gold unchanged.
  void ResetDataPlayer();
  // The death clip's end: the continue from the checkpoint.
  void ReloadScene();

 private:
  void SetMoveFreeze();
  Routine SetVelocityOfPlayer();
  Routine DelayDie();
  bool Dead() const;
  Vector2 Point(const Ref<GameObject>& probe) const;
  void ShowBar(TypeResourcesItem type, float fraction, bool update);
  ServiceLookup<ResourcesUIManager> counters_{"ResourcesUIManager"};
};

}  // namespace game
