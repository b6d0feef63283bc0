// The real hero through a teleport: arriving in _Sample it stands without
// control or animation while the scene fades in and it dissolves in, then
// takes its own material back and runs; leaving, it dissolves away and the
// target scene starts as an arrival.
#include <gtest/gtest.h>

#include <functional>

#include "core/save/TelePost.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

class TeleportTest : public PlayTest {
 protected:
  static SpriteRenderer& Renderer() { return *GameObject::Find("Player")->GetComponent<SpriteRenderer>(); }
  static bool Dissolving() { return Renderer().material.get() == GameManager::Instance()->material.get(); }
  static bool Animating() { return Hub().playerAnimation->animator->enabled(); }
  // Steps until `done` holds, at most `limit` frames.
  void StepUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit && !done(); ++i) Step(1);
    ASSERT_TRUE(done());
  }
};

TEST_F(TeleportTest, TheHeroArrivesStillThenDissolvesInAndRuns) {
  game::TelePost tele;  // _Sample's post, reached before
  tele.move = true;
  PlantRecord(TypeResourcesKey::Key_TelePost, tele);
  ASSERT_TRUE(LoadSampleStretches());
  Step(1);
  EXPECT_NEAR(HeroAt().x, 30.5f, 1e-4f);
  EXPECT_FALSE(Hub().enabled());
  EXPECT_FALSE(Animating());

  ASSERT_NE(GameManager::Instance()->material.get(), nullptr);
  StepUntil(Dissolving);
  EXPECT_EQ(Renderer().material->assetName, "Dissolve");
  EXPECT_FALSE(Hub().enabled());
  StepUntil([] {
    if (!Dissolving()) return true;
    EXPECT_EQ(Renderer().sprite->assetName, "Player_Idle_0") << "the idle frame stays while it dissolves in";
    EXPECT_FALSE(Animating());
    return false;
  });
  EXPECT_EQ(Renderer().material.get(), nullptr) << "its own material back";
  EXPECT_TRUE(Hub().enabled());
  EXPECT_TRUE(Animating());
  EXPECT_FALSE(GameManager::Instance()->ImagePanel());
  EXPECT_EQ(Pose(), "Player_1_Idle");

  const float x0 = HeroAt().x;
  Touch(0, TouchPhase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(20);
  EXPECT_GT(HeroAt().x, x0 + 1);
  EXPECT_EQ(Pose(), "Player_1_Run");
}

TEST_F(TeleportTest, TheHeroLeavesThroughAPostAndTheTargetStartsAsAnArrival) {
  ASSERT_TRUE(LoadSampleStretches());
  WaitOutFadeIn();
  GameManager& flow = *GameManager::Instance();
  flow.teleGameObject.effectTelePostsAction.Subscribe(&flow, [] { Time::timeScale = 1; });
  flow.EnableTelePost(1, {-4, -2.2f});
  Time::timeScale = 0;
  EXPECT_FALSE(Hub().enabled());
  flow.MoveByTelePost(TypeResourcesScenes::Valley);
  EXPECT_FALSE(Animating());

  StepUntil([] { return SceneManager::GetActiveScene()->name() == "Valley"; });
  Step(1);
  EXPECT_FALSE(DataManager::Instance()->telePost.move) << "taken by the arrival";
  EXPECT_FALSE(Hub().enabled());
  EXPECT_FALSE(Animating());
  StepUntil([] { return Hub().enabled(); });
  EXPECT_TRUE(Animating());
  EXPECT_FALSE(GameManager::Instance()->ImagePanel());
}

}  // namespace
}  // namespace game::test
