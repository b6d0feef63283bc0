// The third boss on its arena floor: chase, chase, first skill, second
// skill, with the transformation once and only at a choice; the chase along
// the floor showing the run at once and striking within 2.5 across at any
// height, standing until the clip rests; GetAnimationEnable holding the
// choices; the contact damage; the skill object; the clips bringing every
// action back to rest.
#include <gtest/gtest.h>

#include "play/bosses/Boss_3_Controller.h"
#include "tests/play/bosses/BossFloorTest.h"

namespace game::test {
namespace {

using Boss = Boss_3_Controller;

class Boss3Test : public BossFloorTest<Boss> {
 protected:
  void Start() { StartFloor("Boss_3_Floor.scene.json", {292, -24.0f}); }
};

TEST_F(Boss3Test, ChaseChaseThenBothSkillsWithOneTransformationAtAChoice) {
  Start();
  FightByHand();
  PlaceFromHero(1, 0);  // within reach: every chase strikes at once
  std::vector<int> actions;
  for (int action = 0; action < 10; ++action) {
    UntilChosen();
    actions.push_back(B().nSkill);
    if (action == 0) SetHealth(0.5f);  // half health in the middle of an action
    if (action == 5) SetHealth(0.1f);  // lower still: no second transformation
    FixedStep();
    EXPECT_NE(B().nSkill, 0) << "only the clip ends action " << action;
    B().GetAnimationIdle();
  }
  EXPECT_EQ(actions, (std::vector<int>{1, 4, 1, 2, 3, 1, 1, 2, 3, 1}));
  EXPECT_TRUE(B().super);
}

TEST_F(Boss3Test, TheChaseRunsAlongTheFloorAndStrikesWithinReachAcrossAtAnyHeight) {
  const struct {
    float dx, dy;
    bool strikes;
  } kChases[] = {{2.4f, 0, true}, {-2.4f, 5, true}, {2.5f, 0, false}, {6, -1, false}};
  for (const auto& c : kChases) {
    Start();
    FightByHand();
    PlaceFromHero(c.dx, c.dy);
    FixedStep();
    EXPECT_EQ(B().nSkill, Boss::kChase);
    EXPECT_EQ(B().para, c.strikes ? Boss::kParaStrike : Boss::kParaWalk) << c.dx << ", " << c.dy;
    EXPECT_EQ(Para(), c.strikes ? 0 : Boss::kParaWalk) << "the run shows at once, the strike after the delay";
    EXPECT_EQ(B().transform()->localScale().x, c.dx > 0 ? -1 : 1);
    const Vector2 v = B().rigidbody2d->velocity();
    EXPECT_EQ(v.y, 0) << "never vertically";
    EXPECT_FLOAT_EQ(std::fabs(v.x), c.strikes ? 0 : B().speedMove);
    SceneManager::UnloadAll();
  }
}

TEST_F(Boss3Test, AStrikingBossStandsUntilItsClipRestsEvenWithTheHeroGone) {
  Start();
  FightByHand();
  PlaceFromHero(2, 0);
  FixedStep();
  ASSERT_EQ(B().para, Boss::kParaStrike);
  PlaceFromHero(8, 0);  // the hero is far off now
  for (int i = 0; i < 100; ++i) FixedStep();
  EXPECT_EQ(B().para, Boss::kParaStrike);
  EXPECT_EQ(B().speedCurrent, 0);
  EXPECT_EQ(B().rigidbody2d->velocity().x, 0);
  B().GetAnimationIdle();
  EXPECT_TRUE(B().allowMove);
  UntilChosen();
  FixedStep();
  EXPECT_EQ(B().para, Boss::kParaWalk) << "the next chase runs";
}

TEST_F(Boss3Test, GetAnimationEnablePutsTheBossUnderTheHeroAndHoldsItsChoicesUntilTheClipRests) {
  Start();
  FightByHand();
  B().nSkill_1 = 2;  // the first skill next
  UntilChosen();
  ASSERT_EQ(B().nSkill, Boss::kSkill_1);
  B().GetAnimationEnable();
  EXPECT_FALSE(B().allowMove);
  EXPECT_EQ(Para(), Boss::kParaAppearStrike);
  EXPECT_FLOAT_EQ(B().transform()->position().x, HeroAt().x);
  EXPECT_FLOAT_EQ(B().transform()->position().y, B().pos_Y);
  for (int i = 0; i < 100; ++i) FixedStep();
  EXPECT_EQ(B().nSkill, Boss::kSkill_1) << "no step logic";
  EXPECT_EQ(B().para, Boss::kParaAppearStrike);
  B().GetAnimationIdle();
  UntilChosen();
  EXPECT_EQ(B().nSkill, Boss::kSkill_2);
}

TEST_F(Boss3Test, ContactDamageIsHalfAsMuchAgainInSuperModeAndTheSkillLandsAhead) {
  const struct {
    int nSkill;
    bool super;
    float damage;  // of the statistics' 11, 13 and 9
  } kContacts[] = {{Boss::kChase, false, 11}, {Boss::kSkill_1, false, 13}, {Boss::kSkill_2, false, 9},
                   {Boss::kChase, true, 16.5f}, {Boss::kTransform, true, 13.5f}};
  Start();
  FightByHand();
  B().allowMove = false;
  for (const auto& c : kContacts) {
    B().nSkill = c.nSkill;
    B().super = c.super;
    EXPECT_FLOAT_EQ(B().CurrentContactDamage(), c.damage) << c.nSkill << (c.super ? " super" : "");
  }
  B().transform()->SetLocalScale({-1, 1, 1});
  const Vector3 at = B().transform()->position();
  StopShaking();
  B().SpawnSkill_2();
  EXPECT_FLOAT_EQ(Shaking(), ABBoss::kShake);
  ASSERT_EQ(Pool(Boss::kPoolSkill).size(), 1u);
  const Transform& thorns = *Pool(Boss::kPoolSkill)[0]->transform();
  EXPECT_FLOAT_EQ(thorns.position().x, at.x - 2);
  EXPECT_FLOAT_EQ(thorns.position().y, at.y - 0.9f);
  EXPECT_EQ(thorns.localScale().x, -1);
}

TEST_F(Boss3Test, TheAuthoredClipsBringEveryActionBackToRest) {
  Start();
  BringIn();
  std::vector<int> started;
  int ended = 0, last = 0;
  for (int i = 0; i < 150 * 60 && ended < 7; ++i) {
    Step(1);
    const int now = B().nSkill;
    if (now != last && now != 0) started.push_back(now);
    if (now == 0 && last != 0 && ++ended == 4) SetHealth(0.4f);
    last = now;
  }
  EXPECT_EQ(started, (std::vector<int>{1, 1, 2, 3, 4, 1, 1}));
  EXPECT_EQ(ended, 7) << "every action came back to rest";
  EXPECT_FALSE(Pool(Boss::kPoolSkill).empty()) << "the brambles";
}

}  // namespace
}  // namespace game::test
