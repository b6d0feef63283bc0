#pragma once
// A flying enemy whose attack releases one minion (`projectileTemplate`) at
// a time: with the hero in sight it keeps closing in while its cooldown
// runs, and once the cooldown is reached it attacks only while no minion of
// its lives (the minion's death frees it, and so does the destruction of the
// minion's root). It chases and patrols as the flying enemy does.
#include "play/enemies/EnemyCore.h"

namespace game {

class EnemySpawner : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::Listens,
      .recordCheck = EnemyPolicy::RecordCheck::AtStart,
      .aggro = EnemyPolicy::Aggro::Zone,
      .chase = EnemyPolicy::Chase::TwoD,
      .inSightCooling = EnemyPolicy::InSightCooling::KeepChasing,
      .attack = EnemyPolicy::Attack::MinionWhenNoneLives,
      .patrol = EnemyPolicy::Patrol::HoldLeftEdgeHeight,
      .hitResponse = EnemyPolicy::HitResponse::Flinch,
      .contact = EnemyPolicy::Contact::Turning,
      .deathRecord = EnemyPolicy::DeathRecord::ReturnMoment,
      .afterDeath = EnemyPolicy::AfterDeath::HideOwn,
      .collider = EnemyPolicy::Collider::OnWhileAlive,
      .sounds = EnemyPolicy::Sounds::AttackHurtDeath,
  };

  EnemySpawner() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Update() override;
  // The spawn clip's event: one minion at the spawn point, at the top level.
  void SpawnEnemy();
  // Forget the minion and end the attack.
  void OnEnemyDeath();
};

}  // namespace game
