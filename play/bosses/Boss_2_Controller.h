#pragma once
// The second arena boss. It walks up to the player and strikes, three
// times, then casts one of its two skills, the two in turn. Once its health
// has fallen to half it transforms, once, at its next choice: from then on
// its contact hurts half as much again and its walk-attacks end in the
// super strike. Each action lasts until its clip's ending event.
#include "play/bosses/ABBoss.h"

namespace game {
using namespace engine;

class Boss_2_Controller : public ABBoss {
 public:
  // "Para" values, the clips the animator plays.
  static constexpr int kParaRest = 0;
  static constexpr int kParaIntro_1 = 1, kParaIntro_2 = 2;  // set directly by the intro
  static constexpr int kParaWalk = 4;
  static constexpr int kParaStrike = 5;
  static constexpr int kParaSkill_1 = 6;
  static constexpr int kParaSkill_2 = 7;
  static constexpr int kParaSuperStrike = 8;
  static constexpr int kParaTransform = 9;
  static constexpr int kParaDeath = 10;
  // Actions, the values of `nSkill`.
  static constexpr int kChoosing = 0, kWalkAttack = 1, kSkill_1 = 2, kSkill_2 = 3, kSuperWalkAttack = 4,
                       kTransform = 5;
  static constexpr int kWalkAttacksPerSkill = 3;
  static constexpr int kStrikesToEnd = 3;  // CheckNAttack_3 events that end a strike
  static constexpr float kReachY = 2, kReachX = 3.5f;  // a walk-attack strikes within both
  static constexpr int kPoolSkill_1 = 7, kPoolSkill_2 = 8;
  static constexpr Vector3 kSkill_1Offset{1, -0.7f, 0};  // the first skill's two objects, mirrored
  // The intro: a wait, its first phase, a wait, then its second with the camera
  // shaking until the counter reaches 1.
  static constexpr float kIntroWait = 1, kIntroStep = 0.05f, kIntroCounterStep = 0.025f;

  bool super = false;  // super mode
  int nSkill = 0;      // the current action
  int nSkill_1 = 0;    // walk-attacks since the last skill
  int nSkill_2 = 0;    // which skill comes next: 0 the first, 1 the second
  int n3 = 0;          // CheckNAttack_3 events of the current strike
  float speedCurrent = 0;
  float timeChange = 1;  // game seconds before a requested "Para" shows
  float pos_Y = 0;       // the arena floor height

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  void SetPositionDefault() override;
  void ActiveAnimationBossDeath() override;
  // Request action n through "Para", turning toward the player first.
  void SetAnimator(int n);
  // The contact damage now: by action, half as much again in super mode.
  float CurrentContactDamage() const;

  // ---- animation events ----
  void GetAnimationIdle();
  void CheckNAttack_3();
  void SpawnSkill_2();
  void SpawnSkill_3();
  void BossDeath() { HideAfterDeath(); }
  void Attack_2() { SetAnimator(kParaSkill_1); }
  void Attack_3() { SetAnimator(kParaSkill_2); }
  void SkillSuper() { SetAnimator(kParaTransform); }
  void SpawnAudioAttack_1() { PlaySound(0); }
  void SpawnAudioAttack_1_Super() { PlaySound(1); }
  void SpawnAudioAttack_2() { PlaySound(2); }
  void SpawnAudioAttack_3() { PlaySound(3); }
  void SpawnAudioSuper() { PlaySound(4); }
  void SpawnAudioMove() { PlaySound(5); }

 protected:
  void Start() override;

 private:
  // False when the step transformed the boss, which ends the step.
  bool Choose();
  // One physics step of a walk-attack ending in strike n.
  void Attack_Base(int n);
  Routine Appear();
};

}  // namespace game
