// The second boss on its arena floor: its cycle of walk-attacks and the two
// skills in turn, the transformation once and only at a choice, the reach
// of a walk-attack and the super strike, the turn before each change, the
// third CheckNAttack_3 ending a strike, the contact damage of each action,
// the two-phase intro, its skill objects and the clips bringing every
// action back to rest.
#include <gtest/gtest.h>

#include "play/bosses/Boss_2_Controller.h"
#include "play/bosses/Boss_2_Skill_2.h"
#include "tests/play/bosses/BossFloorTest.h"

namespace game::test {
namespace {

using Boss = Boss_2_Controller;

class Boss2Test : public BossFloorTest<Boss> {
 protected:
  void Start() { StartFloor("Boss_2_Floor.scene.json", {292, -24.0f}); }
  // Ends the current action as its clip would.
  void EndAction() {
    if (B().nSkill == Boss::kWalkAttack || B().nSkill == Boss::kSuperWalkAttack)
      for (int swing = 0; swing < Boss::kStrikesToEnd; ++swing) B().CheckNAttack_3();
    else
      B().GetAnimationIdle();
  }
};

TEST_F(Boss2Test, ThreeWalkAttacksThenTheSkillsInTurnAndOneTransformationAtAChoice) {
  Start();
  FightByHand();
  B().speedMove = 0;  // stays where it is put
  std::vector<int> actions;
  for (int action = 0; action < 14; ++action) {
    UntilChosen();
    actions.push_back(B().nSkill);
    if (B().nSkill == Boss::kTransform) {
      EXPECT_EQ(B().para, Boss::kParaTransform);
      EXPECT_EQ(B().nSkill_1, 2) << "nothing more that step";
      FixedStep();
      EXPECT_EQ(B().nSkill, Boss::kTransform) << "the clip ends it";
    }
    if (action == 1) SetHealth(0.5f);   // half health in the middle of an action
    if (action == 8) SetHealth(0.2f);   // lower still: no second transformation
    EndAction();
    EXPECT_EQ(B().nSkill, 0) << "action " << action << " ended";
  }
  EXPECT_EQ(actions, (std::vector<int>{1, 1, 5, 4, 2, 4, 4, 4, 3, 4, 4, 4, 2, 4}));
  EXPECT_TRUE(B().super);
}

TEST_F(Boss2Test, AWalkAttackStrikesWithinBothReachesTurningFirstAndTheSuperOneStrikesEight) {
  const struct {
    float dx, dy;
    bool super, strikes;
  } kReach[] = {
      {3.4f, 1.9f, false, true}, {-3.4f, -1.9f, false, true}, {3.5f, 0, false, false},
      {0.5f, 2.0f, false, false}, {3.4f, 0, true, true},
  };
  for (const auto& r : kReach) {
    Start();
    FightByHand();
    B().speedMove = 0;
    B().super = r.super;
    PlaceFromHero(r.dx, r.dy);
    FixedStep();
    const int strike = r.super ? Boss::kParaSuperStrike : Boss::kParaStrike;
    EXPECT_EQ(B().nSkill, r.super ? Boss::kSuperWalkAttack : Boss::kWalkAttack);
    EXPECT_EQ(B().para, r.strikes ? strike : Boss::kParaWalk) << r.dx << ", " << r.dy;
    EXPECT_EQ(B().transform()->localScale().x, r.dx > 0 ? -1 : 1) << "faces the hero";
    SceneManager::UnloadAll();
  }
}

TEST_F(Boss2Test, TheThirdCheckNAttack_3EndsAStrike) {
  Start();
  FightByHand();
  PlaceFromHero(2, 0);
  FixedStep();
  ASSERT_EQ(B().para, Boss::kParaStrike);
  StepSeconds(1.1f);
  B().CheckNAttack_3();
  B().CheckNAttack_3();
  EXPECT_EQ(B().nSkill, Boss::kWalkAttack);
  EXPECT_EQ(Para(), Boss::kParaStrike);
  B().CheckNAttack_3();
  EXPECT_EQ(B().nSkill, 0);
  EXPECT_EQ(B().n3, 0);
  EXPECT_EQ(Para(), 0);
}

TEST_F(Boss2Test, ContactDamageGoesByActionAndIsHalfAsMuchAgainInSuperMode) {
  const struct {
    int nSkill;
    bool super;
    float damage;  // of the statistics' 10, 12 and 9
  } kContacts[] = {
      {Boss::kWalkAttack, false, 10}, {Boss::kSkill_1, false, 12}, {Boss::kSkill_2, false, 9},
      {Boss::kWalkAttack, true, 15},  {Boss::kSuperWalkAttack, true, 13.5f}, {0, true, 13.5f},
  };
  for (const auto& c : kContacts) {
    Start();
    FightByHand();
    B().allowMove = false;
    B().nSkill = c.nSkill;
    B().super = c.super;
    EXPECT_FLOAT_EQ(B().CurrentContactDamage(), c.damage) << c.nSkill << (c.super ? " super" : "");
    // What a touch hands the hero's receiver (which takes whole points).
    const float before = Hub().playerInfor->health;
    B().OnTriggerEnter2D(*Hub().GetComponent<Collider2D>());
    EXPECT_NEAR(before - Hub().playerInfor->health, c.damage, 0.5f);
    SceneManager::UnloadAll();
  }
}

// Frames of 0.05 s, one intro step each: "Para" 1 at 1 s, 2 at 2 s, then 41
// shaking steps before control comes back, and the first choice 2 s later.
TEST_F(Boss2Test, TheIntroRisesInTwoPhasesAndShakesFor41Steps) {
  Start();
  Hub().ActivePlayer(false, false);
  BringIn();
  Anim().SetEnabled(false);  // the values as the intro sets them
  int para1 = -1, para2 = -1, control = -1, moving = -1;
  for (int frame = 1; frame <= 200 && moving < 0; ++frame) {
    Step(1, 0.05f);
    if (para1 < 0 && Para() == 1) para1 = frame;
    if (para2 < 0 && Para() == 2) para2 = frame;
    if (control < 0 && Hub().enabled()) control = frame;
    if (moving < 0 && B().allowMove) moving = frame;
  }
  EXPECT_EQ(para1, 20);
  EXPECT_EQ(para2, 40);
  EXPECT_EQ(control - para2, 41);
  EXPECT_EQ(moving - control, 40);
  EXPECT_EQ(B().para, 0) << "the intro's phases are shown, not requested";
  EXPECT_FALSE(B().super);
}

TEST_F(Boss2Test, TheFirstSkillThrowsTwoMirroredShocksAndTheSecondRevealsItsPillarsHalfASecondApart) {
  Start();
  FightByHand();
  B().allowMove = false;
  const Vector3 at = B().transform()->position();
  StopShaking();
  B().SpawnSkill_2();
  EXPECT_FLOAT_EQ(Shaking(), ABBoss::kShake);
  ASSERT_EQ(Pool(Boss::kPoolSkill_1).size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Transform& shock = *Pool(Boss::kPoolSkill_1)[static_cast<size_t>(i)]->transform();
    const float side = i == 0 ? 1 : -1;
    EXPECT_FLOAT_EQ(shock.position().x, at.x + side);
    EXPECT_FLOAT_EQ(shock.position().y, at.y - 0.7f);
    EXPECT_EQ(shock.localScale().x, side);
  }
  B().transform()->SetLocalScale({-1, 1, 1});
  B().SpawnSkill_3();
  ASSERT_EQ(Pool(Boss::kPoolSkill_2).size(), 1u);
  GameObject& skill = *Pool(Boss::kPoolSkill_2)[0];
  EXPECT_EQ(skill.transform()->position(), at);
  EXPECT_EQ(skill.transform()->localScale().x, -1);
  auto& reveal = *skill.GetComponent<Boss_2_Skill_2>();
  ASSERT_EQ(reveal.skills.size(), 3u);
  ASSERT_FLOAT_EQ(reveal.timeLoop, 0.5f);
  auto shown = [&] {
    int n = 0;
    for (const auto& p : reveal.skills) n += p->activeSelf();
    return n;
  };
  // Frames of 0.05 s: parts at 0, 0.5 and 1 s; everything hidden at 1.5 s.
  const struct {
    int frames, shown;
    bool active;
  } kTimeline[] = {{0, 1, true}, {9, 1, true}, {1, 2, true}, {10, 3, true}, {9, 3, true}, {1, 0, false}};
  for (const auto& t : kTimeline) {
    Step(t.frames, 0.05f);
    EXPECT_EQ(shown(), t.shown) << "after " << t.frames;
    EXPECT_EQ(skill.activeSelf(), t.active);
  }
  // Handed out again, it starts over; hidden midway, it stops.
  B().SpawnSkill_3();
  ASSERT_EQ(Pool(Boss::kPoolSkill_2).size(), 1u) << "reused from the pool";
  EXPECT_EQ(shown(), 1);
  skill.SetActive(false);
  Step(40, 0.05f);
  EXPECT_EQ(reveal.index, 1) << "the reveal stopped with its object";
}

TEST_F(Boss2Test, TheAuthoredClipsBringEveryActionBackToRest) {
  Start();
  BringIn();
  std::vector<int> started;
  int ended = 0, last = 0;
  for (int i = 0; i < 150 * 60 && ended < 9; ++i) {
    Step(1);
    const int now = B().nSkill;
    if (now != last && now != 0) started.push_back(now);
    if (now == 0 && last != 0 && ++ended == 4) SetHealth(0.4f);  // at half after the first skill
    last = now;
  }
  EXPECT_EQ(started, (std::vector<int>{1, 1, 1, 2, 5, 4, 4, 4, 3}));
  EXPECT_EQ(ended, 9) << "every action came back to rest";
  EXPECT_TRUE(B().super);
  EXPECT_FALSE(Pool(Boss::kPoolSkill_1).empty()) << "the shocks";
  EXPECT_FALSE(Pool(Boss::kPoolSkill_2).empty()) << "the pillars";
}

}  // namespace
}  // namespace game::test
