// The shipped _Sample as the first level: every place a hero can enter it
// (a fresh slot's checkpoint, the start side, the end side, the post) is
// ground the hero stands on, facing the way the entry says, in the camera's
// view and near a checkpoint; its post stands where a fresh slot's teleport
// record puts it; and its end exit leads to Valley's start side.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <algorithm>
#include <vector>

#include "core/save/LoadSceneData.h"
#include "core/save/TelePost.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/world/CheckPoint.h"
#include "play/world/GateMove.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

constexpr float kHalfView = 8.8f;      // half the camera's width at 1280 x 720, in units
constexpr float kNearCheckpoint = 6;   // the farthest a checkpoint may stand from an entry

// How the scene start places the hero, and the records that make it so.
enum class Way { FreshCheckpoint, StartSide, EndSide, Teleport };

struct Entry {
  const char* what;
  Way way;
  Vector2 at;
  float facing;
};
void PrintTo(const Entry& e, std::ostream* os) { *os << e.what; }

class SampleLevelTest : public PlayTest {
 protected:
  static void Plant(Way way) {
    if (way == Way::StartSide || way == Way::EndSide) {
      LoadSceneData entries;
      entries.Update(Scene::_Sample, true, way == Way::StartSide);
      PlantRecord(TypeResourcesKey::Key_LoadScene, entries);
    }
    if (way == Way::Teleport) {
      TelePost arriving;  // a fresh slot's record: _Sample's post
      arriving.move = true;
      PlantRecord(TypeResourcesKey::Key_TelePost, arriving);
    }
  }
};

class SampleEntryTest : public SampleLevelTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(SampleEntryTest, AnEntryIsGroundInViewWithACheckpointNear) {
  const Entry& e = GetParam();
  Plant(e.way);
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  WaitUntilHeroRests();
  Step(30);
  EXPECT_NEAR(HeroAt().x, e.at.x, 1e-3f);
  EXPECT_NEAR(HeroAt().y, e.at.y, 1e-3f) << "stands where it was placed";
  EXPECT_EQ(Facing(), e.facing);
  EXPECT_TRUE(Hub().checkGround);

  const CameraFollowPlayer& camera = *CameraFollowPlayer::Instance();
  const Vector2 view = camera.rigidbody2d->position();
  EXPECT_LT(std::abs(view.x - HeroAt().x), kHalfView) << "the limits keep the hero in view";
  EXPECT_LE(camera.distanceCamera_X.x, view.x);
  EXPECT_GE(camera.distanceCamera_X.y, view.x);

  float nearest = 1e9f;
  for (CheckPoint* c : FindObjectsOfType<CheckPoint>()) {
    const Vector3 p = c->transform()->position();
    nearest = std::min(nearest, std::hypot(p.x - e.at.x, p.y - e.at.y));
  }
  EXPECT_LT(nearest, kNearCheckpoint);
}

// The sides and the fresh slot's checkpoint and post, as the default records hold them.
INSTANTIATE_TEST_SUITE_P(Entries, SampleEntryTest,
                         ::testing::Values(Entry{"FreshSlot", Way::FreshCheckpoint, {-4, -2.2f}, 1},
                                           Entry{"StartSide", Way::StartSide, {0, 0}, 1},
                                           Entry{"EndSide", Way::EndSide, {51, -3}, -1},
                                           Entry{"Post", Way::Teleport, {30.5f, -3.45f}, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// The post stands at the fresh slot's record, so using it records the same
// place; from the end side the hero walks right into the exit and Valley
// starts at its start side.
TEST_F(SampleLevelTest, ThePostStandsAtTheRecordAndTheEndExitLeadsToValleysStart) {
  Plant(Way::EndSide);
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  const std::vector<GateMove*> posts = FindObjectsOfType<GateMove>();
  ASSERT_EQ(posts.size(), 1u);
  const Vector3 post = posts[0]->transform()->position();
  const PositionPlayer record = TelePost{}.telePostElements.at(0);
  EXPECT_EQ(post.x, record.position.x);
  EXPECT_EQ(post.y, record.position.y);

  WaitOutFadeIn();
  Touch(0, TouchPhase::Began, ScreenPointOf("MoveButtons/Right"));
  for (int i = 0; i < 600 && SceneManager::GetActiveScene()->name() != "Valley"; ++i) Step(1);
  Touch(0, TouchPhase::Ended, ScreenPointOf("MoveButtons/Right"));
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Valley");
  Step(1);
  const Vector2 valleyStart{-7, -1.9f};  // its start side in the default record
  EXPECT_NEAR(HeroAt().x, valleyStart.x, 1e-4f);
  EXPECT_NEAR(HeroAt().y, valleyStart.y, 1e-4f);
  EXPECT_EQ(Facing(), 1);
}

}  // namespace
}  // namespace game::test
