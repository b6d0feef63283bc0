#pragma once
// A flying enemy that shoots or strikes. It chases in two dimensions, holds
// its left edge's height while it patrols, ends its attack as soon as its
// shot is out, and touching it hurts the hero without turning the hero
// toward it. Otherwise it is the ordinary enemy.
#include "play/enemies/EnemyCore.h"

namespace game {

class FlyEnemy : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::Listens,
      .recordCheck = EnemyPolicy::RecordCheck::AtStart,
      .aggro = EnemyPolicy::Aggro::Zone,
      .chase = EnemyPolicy::Chase::TwoD,
      .inSightCooling = EnemyPolicy::InSightCooling::FaceAndStand,
      .attack = EnemyPolicy::Attack::Clip,
      .patrol = EnemyPolicy::Patrol::HoldLeftEdgeHeight,
      .hitResponse = EnemyPolicy::HitResponse::Flinch,
      .contact = EnemyPolicy::Contact::NoTurning,
      .deathRecord = EnemyPolicy::DeathRecord::ReturnMoment,
      .afterDeath = EnemyPolicy::AfterDeath::HideOwn,
      .collider = EnemyPolicy::Collider::OnWhileAlive,
      .sounds = EnemyPolicy::Sounds::AttackHurtDeath,
  };

  FlyEnemy() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Update() override;
  // The shot is out: the attack is over.
  void RangedAttack();
};

}  // namespace game
