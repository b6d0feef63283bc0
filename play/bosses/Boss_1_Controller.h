#pragma once
// The first arena boss. In a fixed cycle it casts its first skill, walks to
// the player and strikes three times, casts again, strikes four times where
// it stands, casts again, chases again, casts again and casts its second
// skill, then begins anew. It chooses only while resting or walking; each
// other action lasts until its clip's ending event brings it back to rest.
#include "play/bosses/ABBoss.h"

namespace game {
using namespace engine;

class Boss_1_Controller : public ABBoss {
 public:
  // "Para" values, the clips the animator plays.
  static constexpr int kParaRest = 0;
  static constexpr int kParaWalk = 2;
  static constexpr int kParaChaseStrike = 3;
  static constexpr int kParaSeries = 4;
  static constexpr int kParaAppearStrike = 5;  // after GetAnimationEnable has moved the boss
  static constexpr int kParaSkill = 6;
  static constexpr int kParaDeath = 7;
  static constexpr int kParaSkill_4 = 8;
  // Actions, the values of `nSkill`.
  static constexpr int kChoosing = 0, kChase = 1, kSeries = 2, kSkill = 3, kSkill_4 = 4;
  static constexpr int kPoolSkill = 7;    // skill pool index of the first skill's object
  static constexpr int kPoolSkill_4 = 8;  // and of the second's
  static constexpr float kSkillAhead = 0.7f;  // the first skill's object: this far ahead of the boss
  static constexpr float kSkillBelow = 1.4f;  // and this far below it
  static constexpr Vector3 kSkill_4At{298, -24.5f, 0};  // the second skill's object: a fixed place in the arena
  static constexpr float kReachY = 2, kReachX = 3;  // the chase strikes within both
  static constexpr float kChaseSeconds = 3;         // or after this long
  static constexpr int kStrikesAfterChase = 3, kStrikesInSeries = 4;

  int nSkill = 0;  // the current action
  int nSkill_1 = 0, nSkill_2 = 0, nSkill_3 = 0;  // the cycle counters
  int nAttackDefault = 0;      // swings counted in the current strike
  int nAttackDefaultStop = 0;  // swings that end it
  float timeCurrent = 0;       // seconds of the current chase, in physics steps
  float speedCurrent = 0;
  float timeChange = 1;  // game seconds before a requested "Para" shows
  float pos_Y = 0;       // the arena floor height

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  void SetPositionDefault() override;
  void ActiveAnimationBossDeath() override;
  // Request action n through "Para"; this boss does not turn for it.
  void SetAnimator(int n);

  // ---- animation events ----
  void GetAnimationIdle();
  void GetAnimationSkill_3();
  void GetAttack();
  void GetAnimationEnable();
  void SpawnSkill();
  void SpawnSkill_4();
  void BossDeath();
  void Attack_3() { SetAnimator(kParaSkill); }
  void Attack_4() { SetAnimator(kParaSkill_4); }
  void SpawnAudioAttack_1() { PlaySound(0); }
  void SpawnAudioAttack_2() { PlaySound(1); }
  void SpawnAudioAttack_3() { PlaySound(2); }
  void SpawnAudioAttack_4() { PlaySound(3); }
  void SpawnAudioDisable() { PlaySound(4); }
  void SpawnAudioAttack_3_1() { PlaySound(5); }
  void SpawnAudioMove() { PlaySound(6); }

 protected:
  void Start() override;

 private:
  void Choose();
  void Attack_1();  // one physics step of the chase
  void Attack_2();  // the strike series
  Routine Appear();
};

}  // namespace game
