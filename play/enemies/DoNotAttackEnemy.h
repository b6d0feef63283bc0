#pragma once
// A passive enemy that never attacks and does not hurt to touch. Hit, it
// runs back and forth between its edges for `timeToStopMoving` seconds
// counted from the first hit of the run (later hits do not lengthen it), and
// the run ends only on a frame without the hero in its sight box. Standing,
// it regenerates and is put back at its start point once its time out of
// range, which returning into range does not clear, adds up. It dies and
// returns as the ordinary enemy, with its collider left on.
#include "play/enemies/EnemyCore.h"

namespace game {

class DoNotAttackEnemy : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::Listens,
      .recordCheck = EnemyPolicy::RecordCheck::AtStart,
      .aggro = EnemyPolicy::Aggro::SightOnly,
      .chase = EnemyPolicy::Chase::None,
      .inSightCooling = EnemyPolicy::InSightCooling::Nothing,
      .attack = EnemyPolicy::Attack::Never,
      .patrol = EnemyPolicy::Patrol::RunAfterHit,
      .hitResponse = EnemyPolicy::HitResponse::Run,
      .contact = EnemyPolicy::Contact::None,
      .deathRecord = EnemyPolicy::DeathRecord::ReturnMoment,
      .afterDeath = EnemyPolicy::AfterDeath::HideOwn,
      .collider = EnemyPolicy::Collider::Untouched,
      .sounds = EnemyPolicy::Sounds::HurtDeath,
  };

  DoNotAttackEnemy() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Update() override;

 private:
  using EnemyCore::LookAtPlayer;  // it never faces the hero
  void Stand();
};

}  // namespace game
