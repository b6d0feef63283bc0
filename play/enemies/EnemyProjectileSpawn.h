#pragma once
// The minion a spawner releases: a ground enemy that fights as the ordinary
// one but is never remembered and never returns. Its death frees the first
// spawner found in the scene (not necessarily its own), and its root is
// destroyed 6 s later, or at once by its death clip.
#include "play/enemies/EnemyCore.h"

namespace game {

class EnemyProjectileSpawn : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::None,
      .recordCheck = EnemyPolicy::RecordCheck::None,
      .aggro = EnemyPolicy::Aggro::Zone,
      .chase = EnemyPolicy::Chase::Ground,
      .inSightCooling = EnemyPolicy::InSightCooling::FaceAndStand,
      .attack = EnemyPolicy::Attack::Clip,
      .patrol = EnemyPolicy::Patrol::Ground,
      .hitResponse = EnemyPolicy::HitResponse::Flinch,
      .contact = EnemyPolicy::Contact::Turning,
      .deathRecord = EnemyPolicy::DeathRecord::NotifySpawner,
      .afterDeath = EnemyPolicy::AfterDeath::DestroyRoot,
      .collider = EnemyPolicy::Collider::OnWhileAlive,
      .sounds = EnemyPolicy::Sounds::AttackHurtDeath,
  };

  EnemyProjectileSpawn() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Update() override;
};

}  // namespace game
