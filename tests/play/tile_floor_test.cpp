// The hero on ground built by a tile layer: it stands on the merged floor
// (the ground check finds it), runs across it, and falls through its gap.
#include <gtest/gtest.h>

#include "engine/tiles/TileCollider2D.h"
#include "engine/tiles/TileLayer.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Phase = engine::TouchPhase;

class TileFloorTest : public PlayTest {
 protected:
  // The hero on the tile floor, whose top lies at y -5 with a gap over x 10 to 14.
  void Start() {
    ASSERT_NE(LoadFixtureScene("play/scenes/Tile_Floor.scene.json"), nullptr);
    WaitOutFadeIn();
    WaitUntilHeroRests();
  }
  static constexpr float kFloorTop = -5;
  static constexpr float kGapLeft = 10;
};

TEST_F(TileFloorTest, TheHeroStandsOnTheTileFloorAndFallsThroughItsGap) {
  Start();
  auto colliders = GameObject::Find("Level")->GetComponent<TileLayer>()->colliders();
  ASSERT_EQ(colliders.size(), 2u) << "ground and wall";
  EXPECT_TRUE(Hub().checkGround);
  const float standY = HeroAt().y;
  EXPECT_GT(standY, kFloorTop) << "on the floor, not in it";
  EXPECT_LT(standY, kFloorTop + 1.5f);
  // A run to the right stays on the ground across the floor, up to the gap.
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  bool groundedAllTheWay = true;
  for (int i = 0; i < 600 && HeroAt().x < kGapLeft - 1; ++i) {
    Step(1);
    groundedAllTheWay = groundedAllTheWay && Hub().checkGround;
  }
  ASSERT_GE(HeroAt().x, kGapLeft - 1) << "the run reached the gap";
  EXPECT_TRUE(groundedAllTheWay);
  EXPECT_NEAR(HeroAt().y, standY, 0.05f) << "level along the merged floor";
  // Over the gap there is nothing to stand on.
  for (int i = 0; i < 120 && HeroAt().y > kFloorTop - 1; ++i) Step(1);
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Right"));
  EXPECT_LT(HeroAt().y, kFloorTop - 1) << "fell into the gap";
  EXPECT_FALSE(Hub().checkGround);
}

}  // namespace
}  // namespace game::test
