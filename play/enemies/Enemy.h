#pragma once
// The older ground enemy. It moves its transform, not a body; its own
// trigger is its aggro zone; it keeps its health in `maxHp` (its slider
// keeps the full health). A hit mid-attack starts the attack over; any
// other hit pushes it back for a moment. It regenerates only inside its
// patrol range and touching it does not hurt. Once dead it stays dead: its
// loot and a removal for good are written once, and its root is destroyed
// `timeDestroy` seconds later; listed in the stone record it is hidden at
// start-up and does nothing at all.
#include "play/enemies/EnemyCore.h"

namespace game {

class Enemy : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::None,
      .recordCheck = EnemyPolicy::RecordCheck::First,
      .aggro = EnemyPolicy::Aggro::OwnTrigger,
      .chase = EnemyPolicy::Chase::Transform,
      .inSightCooling = EnemyPolicy::InSightCooling::Nothing,
      .attack = EnemyPolicy::Attack::Clip,
      .patrol = EnemyPolicy::Patrol::Transform,
      .hitResponse = EnemyPolicy::HitResponse::RestartAttack,
      .contact = EnemyPolicy::Contact::None,
      .deathRecord = EnemyPolicy::DeathRecord::Forever,
      .afterDeath = EnemyPolicy::AfterDeath::DestroyRootLater,
      .collider = EnemyPolicy::Collider::Untouched,
      .sounds = EnemyPolicy::Sounds::None,
  };

  Enemy() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Update() override;

  // ---- its own clip events besides ActiveSkill ----
  void CancelSkill();  // also ends the attack
  void RangedAttack();  // the shot is out: the attack is over
  void StopTakingDamage();

 private:
  // Run every frame while dead: the loot and the record only the first time.
  void DieEveryFrame();
  void Wander();
};

}  // namespace game
