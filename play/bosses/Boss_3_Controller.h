#pragma once
// The third arena boss. It runs along the floor to the player and strikes
// where it stands, twice, then casts its two skills in a row, and again.
// Once its health has fallen to half it transforms, once, at its next
// choice; from then on its contact hurts half as much again. A clip that
// moves it under the player holds its choices until the clip rests.
#include "play/bosses/ABBoss.h"

namespace game {
using namespace engine;

class Boss_3_Controller : public ABBoss {
 public:
  // "Para" values, the clips the animator plays.
  static constexpr int kParaRest = 0;
  static constexpr int kParaWalk = 1;  // set directly, without the delay
  static constexpr int kParaStrike = 2;
  static constexpr int kParaSkill_1 = 3;
  static constexpr int kParaAppearStrike = 4;  // after GetAnimationEnable has moved the boss
  static constexpr int kParaSkill_2 = 5;
  static constexpr int kParaTransform = 6;
  static constexpr int kParaDeath = 7;
  // Actions, the values of `nSkill`.
  static constexpr int kChoosing = 0, kChase = 1, kSkill_1 = 2, kSkill_2 = 3, kTransform = 4;
  static constexpr int kChasesPerRound = 2;
  static constexpr float kReachX = 2.5f;      // the chase strikes within this, at any height
  static constexpr int kPoolSkill = 7;
  static constexpr float kSkillAhead = 2, kSkillBelow = 0.9f;  // the skill object's place

  bool super = false;  // super mode
  int nSkill = 0;      // the current action
  int nSkill_1 = 0;    // 0 and 1: chases done; 2: the first skill next; 3: the second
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
  void GetAnimationEnable();
  void SpawnSkill_2();
  void BossDeath() { HideAfterDeath(); }
  void Attack_2() { SetAnimator(kParaSkill_1); }
  void Attack_3() { SetAnimator(kParaSkill_2); }
  void Super() { SetAnimator(kParaTransform); }
  void SpawnAudioAttack_1() { PlaySound(0); }
  void SpawnAudioAttack_2() { PlaySound(1); }
  void SpawnAudioAttack_3() { PlaySound(2); }
  void SpawnAudioDisable() { PlaySound(3); }
  void SpawnAudioSuper() { PlaySound(4); }
  void SpawnAudioMove() { PlaySound(5); }

 protected:
  void Start() override;

 private:
  void Choose();
  // One physics step of the chase.
  void Attack_1();
  Routine Appear();
};

}  // namespace game
