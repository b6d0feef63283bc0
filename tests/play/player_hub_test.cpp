// The hero's hub and animation in the _Sample stretch: only the current
// state's entry reaches the animator, the run and hit speeds with and without
// a pet bonus, the facing in a wall slide, the fall without control by the
// frame's time, the surface kind, and the recovery items.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

class HubTest : public PlayTest {
 protected:
  void Start() { StartSample(); }
  static int AtAnimator(int index) {
    PlayerAnimation& a = *Hub().playerAnimation;
    return a.animator->GetInteger(a.nameParameterAnimator[static_cast<size_t>(index)]);
  }
  static float AnimatorSpeed() { return Hub().playerAnimation->animator->speed(); }
  static void PlaceHero(Vector2 at, float facing) {
    Hub().rigid->SetPosition(at);
    Hub().rigid->transform()->SetPosition({at.x, at.y, 0});
    Hub().direction->transform()->SetLocalScale({facing, 1, 1});
  }
};

TEST_F(HubTest, OnlyTheCurrentStatesEntryReachesTheAnimator) {
  Start();
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(3);
  EXPECT_EQ(AtAnimator(P::kMove), 1);
  // A jump on the run: the jump state takes over, and the move entry goes to 0 at the animator.
  Touch(1, Phase::Began, ScreenPointOf("Jump"));
  Step(3);
  ASSERT_NE(Parameter(P::kAir), 0);
  EXPECT_EQ(AtAnimator(P::kAir), Parameter(P::kAir));
  EXPECT_EQ(AtAnimator(P::kMove), 0);
  // The skill entry, as the combat writes it, wins over the air entry, and
  // leaving the air clears it in the table too.
  Hub().playerAnimation->SetParameterAnimator(P::kSkill, 8);
  EXPECT_EQ(AtAnimator(P::kSkill), 0) << "the table alone until the state passes it on";
  Step(1);
  EXPECT_EQ(AtAnimator(P::kSkill), 8);
  EXPECT_EQ(AtAnimator(P::kAir), 0);
  EXPECT_EQ(AtAnimator(P::kMove), 0);
  // The end of the attack clears the air entry too: the move state shows
  // until the jump writes its entry again, as the fall begins.
  Hub().playerAnimation->SetAnimationDefaultSkill();
  Step(1);
  EXPECT_EQ(AtAnimator(P::kSkill), 0);
  EXPECT_EQ(AtAnimator(P::kMove), 1);
  for (int i = 0; i < 60 && Parameter(P::kAir) == 0; ++i) Step(1);
  Step(1);
  EXPECT_EQ(AtAnimator(P::kAir), 3) << "falling";
  EXPECT_EQ(AtAnimator(P::kMove), 0);
}

TEST_F(HubTest, RunsPlayAtTheSpeedBonusAndHitsAtOneWithoutAPet) {
  Start();
  Hub().SetSpeedMove(0.5f);
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(3);
  EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.5f);
  EXPECT_FLOAT_EQ(Hub().playerMovement->speedMultiDefault, 1.5f);
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Right"));
  Step(3);
  EXPECT_FLOAT_EQ(AnimatorSpeed(), 1);
  Hub().SetSpeedMove(0);
  // A ground hit as the combat writes it: no attack-speed pet, so the clip plays at its own speed.
  Hub().playerAnimation->SetParameterAnimator(P::kSkill, 1);
  Step(1);
  EXPECT_FLOAT_EQ(AnimatorSpeed(), 1);
  Hub().SetSpeedAttack(0.25f);
  Step(1);
  EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.25f);
}

// Gives the hero a speed bonus at its own start, as the scene start's pet does.
class EarlyBonus : public Behaviour {
 public:
  void Start() override {
    if (auto* hub = FindObjectOfType<PlayerController>()) hub->SetSpeedMove(0.5f);
  }
};

TEST_F(HubTest, ABonusGivenBeforeTheHerosOwnStartSurvives) {
  TypeRegistry::Instance().Register<EarlyBonus>("EarlyBonus");
  LoadSceneJson(R"({"objects":[
    {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
    {"id":2,"name":"Bonus","components":[{"type":"EarlyBonus"}]},
    {"id":3,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[20,1]}]},
    {"template":"Player","id":4,"position":[-4,-2.2,0]}]})",
                "Level");
  Step(5);
  EXPECT_FLOAT_EQ(Hub().playerAnimation->speedMultix, 0.5f);
}

TEST_F(HubTest, InAWallSlideTheHeroFacesTheWallAndKeepsItsFacingWhilePushingAway) {
  Start();
  // Just off the left wall's face in the pit, facing away from it, and falling.
  PlaceHero({-8.22f, -3.3f}, 1);
  Step(3);
  ASSERT_TRUE(Hub().playerMovement->WallSliding());
  EXPECT_EQ(Facing(), -1) << "turned to the wall";
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(1);
  EXPECT_EQ(Parameter(P::kAir), 5) << "pushing away: the movement's 1, which the jump step makes a move in the air";
  EXPECT_EQ(Facing(), -1) << "the facing stays while the wall is still beside";
}

TEST_F(HubTest, TheFallWithoutControlTakesTheFramesTime) {
  for (float dt : {1.0f / 60, 1.0f / 30}) {
    SCOPED_TRACE(dt);
    Start();
    PlaceHero({10, 3}, 1);
    Step(1, dt);
    const float before = HeroVelocity().y;
    Hub().ActivePlayer(false, false);
    const float pull = std::sqrt(Hub().playerMovement->GravityDefault() * 5);
    EXPECT_NEAR(HeroVelocity().y, before - pull * dt, 1e-3f);
  }
}

TEST_F(HubTest, TheSurfaceKindIsTheFirstMaskTouched) {
  Start();
  EXPECT_EQ(Hub().layerIndex, 1) << "the plank at the start is the second kind";
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(40);
  EXPECT_EQ(Hub().layerIndex, 0) << "the ground";
}

TEST_F(HubTest, RecoveryItemsHealByCountOrByRateAndAreSaved) {
  Start();
  PlayerInfor& infor = *Hub().playerInfor;
  infor.health = 40;
  infor.mana = 10;
  Hub().GetItem(TypeResourcesItem::HP, 0, 0.2f);
  EXPECT_FLOAT_EQ(infor.health, 60) << "a fifth of the maximum";
  Hub().GetItem(TypeResourcesItem::HP, 30, 0.2f);
  EXPECT_FLOAT_EQ(infor.health, 90) << "the count wins over the rate";
  Hub().GetItem(TypeResourcesItem::Mana, 5, 0);
  EXPECT_FLOAT_EQ(infor.mana, 15);
  Hub().GetItem(TypeResourcesItem::Damage, 0, 0.15f);
  EXPECT_FLOAT_EQ(infor.damageMulti, 1.15f);
  EXPECT_FALSE(Hub().CheckFullHP());
  Hub().GetItem(TypeResourcesItem::HP, 50, 0);
  EXPECT_TRUE(Hub().CheckFullHP());
  const auto stored = StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources);
  EXPECT_FLOAT_EQ(stored.hp, 100);
  EXPECT_FLOAT_EQ(stored.mana, 15);
  EXPECT_FLOAT_EQ(stored.damage, 1.15f);
  EXPECT_EQ(stored.gold, UIResourcesData{}.gold) << "gold is left alone";
}

}  // namespace
}  // namespace game::test
