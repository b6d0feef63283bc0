// The _Sample stretch played by its replay file (touches at 1280 x 720, a
// fixed clock, seed 1) from a planted slot: the saved resources and facing
// come up, the hero climbs and runs down the hill at run speed, stops frozen
// on the slope, runs left off the platform and lands, then drops off the
// ledge into a wall slide. Nothing of it touches the resources record.
#include <gtest/gtest.h>

#include <cmath>

#include "core/save/PositionPlayer.h"
#include "core/save/UIResourcesData.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;

constexpr float kRunSpeed = 5;  // the template's
// The replay's touches come after the scene's fade-in of 2.5 s without control.
constexpr int64_t kFadeIn = 150;

class SampleRunTest : public PlayTest {
 protected:
  void SetUp() override {
    options.inputFile = FixturePath("play/sample_run.input");
    PlayTest::SetUp();
    planted.gold = 250;
    planted.hp = 60;
    planted.mana = 30;
    planted.damage = 1.25f;
    planted.typeResourcesItemData = TypeResourcesItemData::Skill_3;
    PlantRecord(TypeResourcesKey::Key_Resources, planted);
    PositionPlayer facingLeft;
    facingLeft.direction = -1;
    PlantRecord(TypeResourcesKey::Key_PositionPlayer, facingLeft);
  }
  void Start() { ASSERT_TRUE(LoadSampleStretches()); }

  static float Bar(const char* name) {
    return GameObject::Find("UICanvas")->transform()->Find(std::string("safe/Top/Status/Bars/") + name)
        ->gameObject()->GetComponent<Slider>()->value();
  }
  static std::string Counter() {
    return GameObject::Find("UICanvas")->transform()->Find("safe/Top/Status/Gold/GoldText")->gameObject()
        ->GetComponent<Text>()->text;
  }
  // Steps to `last`, checking after each frame from `first` on that the hero
  // is on the ground and moved along a 45-degree line, rising or falling;
  // rising, its speed is the run speed. (Falling, the slope rule aims the
  // body into the slope, which holds it.)
  void ExpectRunAlongSlope(int64_t first, int64_t last, float rise) {
    RunTo(first);
    for (int64_t f = first + 1; f <= last; ++f) {
      Vector3 before = HeroAt();
      Step(1);
      Vector3 d = HeroAt() - before;
      EXPECT_TRUE(Hub().checkGround) << "frame " << f;
      if (d.x == 0) continue;  // a frame with no physics step
      EXPECT_NEAR(d.y / d.x, rise, 0.05f) << "frame " << f;
      if (rise > 0) {
        EXPECT_NEAR(Vector2(HeroVelocity()).Magnitude(), kRunSpeed, 0.1f) << "frame " << f;
      }
    }
  }

  UIResourcesData planted = GuideSeen();
};

TEST_F(SampleRunTest, TheStretchPlaysThroughFromThePlantedSlot) {
  Start();
  TakeAwaySpikes();
  WaitOutFadeIn();
  EXPECT_LE(Time::frameCount, kFadeIn + 1) << "the fade-in is over before the first touch";
  RunTo(kFadeIn + 19);
  EXPECT_EQ(Facing(), -1) << "the saved facing";
  EXPECT_FLOAT_EQ(Bar("HPBar"), 0.6f);
  EXPECT_FLOAT_EQ(Bar("ManaBar"), 0.3f);
  EXPECT_EQ(Counter(), "250");
  PlayerInfor& infor = *Hub().playerInfor;
  EXPECT_FLOAT_EQ(infor.health, 60);
  EXPECT_FLOAT_EQ(infor.mana, 30);
  EXPECT_FLOAT_EQ(infor.damageMulti, 1.25f);
  EXPECT_EQ(Pose(), "Player_1_Idle");
  EXPECT_TRUE(Frozen());

  // Right, up the hill along the slope and down its far side on the ground.
  ExpectRunAlongSlope(kFadeIn + 80, kFadeIn + 100, 1);
  EXPECT_EQ(Facing(), 1);
  EXPECT_EQ(Pose(), "Player_1_Run");
  ExpectRunAlongSlope(kFadeIn + 148, kFadeIn + 160, -1);

  // Let go on the slope: the hero stands frozen there.
  RunTo(kFadeIn + 170);
  const Vector3 stop = HeroAt();
  EXPECT_GT(stop.y, -2.2f) << "still on the slope";
  RunTo(kFadeIn + 189);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(HeroAt(), stop);
  EXPECT_EQ(Pose(), "Player_1_Idle");

  // Left, back over the hill and along the flat at run speed.
  RunTo(kFadeIn + 310);
  EXPECT_EQ(Facing(), -1);
  EXPECT_NEAR(HeroVelocity().x, -kRunSpeed, 1e-4f);
  EXPECT_EQ(HeroVelocity().y, 0);

  // Off the platform's end, and landed on the step below.
  bool flew = false;
  while (Time::frameCount < kFadeIn + 370) {
    Step(1);
    flew = flew || !Hub().checkGround;
  }
  EXPECT_TRUE(flew);
  EXPECT_TRUE(Hub().checkGround);
  EXPECT_NEAR(HeroAt().y, -3.2f, 0.02f);

  // Off the ledge into the pit: a wall slide down the wall on the left.
  RunTo(kFadeIn + 395);
  EXPECT_TRUE(Hub().playerMovement->WallSliding());
  EXPECT_EQ(Parameter(P::kAir), P::kWallSlide);
  EXPECT_EQ(Pose(), "Player_1_WallSlide");
  EXPECT_EQ(Facing(), -1) << "facing the wall";
  while (Hub().playerMovement->WallSliding()) {
    EXPECT_GE(HeroVelocity().y, -Hub().playerMovement->gravityWallSliding - 1e-4f);
    EXPECT_TRUE(Hub().checkWall);
    Step(1);
  }
  EXPECT_TRUE(Hub().checkGround) << "landed at the pit's floor";

  RunTo(kFadeIn + 450);
  const auto stored = StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources);
  EXPECT_EQ(SaveJson::Write(stored), SaveJson::Write(planted)) << "running changes no resource";
}

TEST_F(SampleRunTest, OfflineTheHeroTakesNoInput) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Start();
  WaitOutFadeIn();
  const Vector3 start = HeroAt();
  RunTo(kFadeIn + 300);
  EXPECT_EQ(HeroAt(), start);
  EXPECT_EQ(Facing(), -1);
  EXPECT_EQ(Parameter(P::kMove), 0);
  EXPECT_TRUE(GameManager::Instance()->loading->activeSelf()) << "the offline cover";
}

}  // namespace
}  // namespace game::test
