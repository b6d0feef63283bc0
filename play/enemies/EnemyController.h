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
#include "play/enemies/EnemyCore.h"

namespace game {

class EnemyController : public EnemyCore {
 public:
  static constexpr EnemyPolicy kPolicy{
      .subscription = EnemyPolicy::Subscription::Listens,
      .recordCheck = EnemyPolicy::RecordCheck::AtStart,
      .aggro = EnemyPolicy::Aggro::Zone,
      .chase = EnemyPolicy::Chase::Ground,
      .inSightCooling = EnemyPolicy::InSightCooling::FaceAndStand,
      .attack = EnemyPolicy::Attack::Clip,
      .patrol = EnemyPolicy::Patrol::Ground,
      .hitResponse = EnemyPolicy::HitResponse::Flinch,
      .contact = EnemyPolicy::Contact::Turning,
      .deathRecord = EnemyPolicy::DeathRecord::ReturnMoment,
      .afterDeath = EnemyPolicy::AfterDeath::HideOwn,
      .collider = EnemyPolicy::Collider::OnWhileAlive,
      .sounds = EnemyPolicy::Sounds::AttackHurtDeath,
  };
  // Sound bank entries.
  static constexpr int kAudioAttack = 0, kAudioHurt = 1, kAudioDeath = 2;

  EnemyController() : EnemyCore(kPolicy) {}

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Update() override;
};

}  // namespace game
