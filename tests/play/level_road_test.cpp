// The shipped levels joined as one road, _Sample to LastSence: each scene's
// end leads on to the next scene's start side and its start back to the
// previous scene's end side, the exits standing beyond the side points the
// way the arriving hero faces away from them; and every place a hero enters
// a level (both sides, each post, each checkpoint) is ground it stands on
// unhurt, in the camera's view, with an arrival region to set the limits and
// a checkpoint near, and no enemy waits at a side. Someone in every level
// has lines to say, in every locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/save/LoadSceneData.h"
#include "core/save/PositionPlayer.h"
#include "core/save/TelePost.h"
#include "core/services/LoadSceneGameObject.h"
#include "engine/locale/LocalizationSettings.h"
#include "meta/panels/UITelePost.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/enemies/EnemyCore.h"
#include "play/npc/NPC.h"
#include "play/npc/NPCGameObject.h"
#include "play/npc/NPC_TUTORIAL.h"
#include "play/player/PlayerInfor.h"
#include "play/world/ActiveGameObjectMove.h"
#include "play/world/CheckPoint.h"
#include "play/world/GateMove.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

// The road in the order of the default scene-entry record.
const Scene kRoad[] = {Scene::_Sample, Scene::Valley, Scene::Castle, Scene::Forest,
                       Scene::Swamp,   Scene::Cave,   Scene::LastSence};
constexpr float kHalfViewX = 8.8f, kHalfViewY = 4.95f;  // half the camera's view at 1280 x 720, in units
constexpr float kNearCheckpoint = 6;                    // the farthest a checkpoint may stand from an entry
constexpr float kClearOfEnemies = 4;                     // no enemy closer to a side point than this

const LoadSceneData::SceneInfor& SidesOf(Scene scene) {
  static const LoadSceneData defaults;
  for (const auto& e : defaults.sceneInfor)
    if (e.typeResourcesScenes == scene) return e;
  throw std::runtime_error("no entry record for a scene of the road");
}

class LevelRoadTest : public PlayTest, public ::testing::WithParamInterface<size_t> {
 protected:
  Scene SceneOf() const { return kRoad[GetParam()]; }
  std::string Name() const { return std::string(ToString(SceneOf())); }
};

TEST_P(LevelRoadTest, ItsExitsLeadOnAndBackBeyondItsSides) {
  ASSERT_TRUE(SceneManager::LoadSceneNow(Name()));
  const auto& sides = SidesOf(SceneOf());
  std::vector<LoadSceneGameObject*> exits = FindObjectsOfType<LoadSceneGameObject>(true);
  const size_t i = GetParam();
  const bool hasNext = i + 1 < std::size(kRoad), hasPrevious = i > 0;
  EXPECT_EQ(exits.size(), static_cast<size_t>(hasNext) + static_cast<size_t>(hasPrevious));
  for (LoadSceneGameObject* exit : exits) {
    const float x = exit->transform()->position().x;
    if (hasNext && exit->typeResourcesScenes == kRoad[i + 1]) {
      EXPECT_TRUE(exit->start) << "the way on arrives at the next scene's start side";
      // The arriving hero faces left back into the level, in the cave right (toward the open door).
      if (SceneOf() == Scene::Cave)
        EXPECT_LT(x, sides.positionEnd.x);
      else
        EXPECT_GT(x, sides.positionEnd.x);
    } else if (hasPrevious && exit->typeResourcesScenes == kRoad[i - 1]) {
      EXPECT_FALSE(exit->start) << "the way back arrives at the previous scene's end side";
      EXPECT_LT(x, sides.positionStart.x);
    } else {
      ADD_FAILURE() << "an exit to " << ToString(exit->typeResourcesScenes) << " leaves the road";
    }
  }
}

// Each level has someone to talk to, whose every line is a table entry with a text in every locale.
TEST_P(LevelRoadTest, SomeoneInItSpeaksItsLinesInEveryLocale) {
  ASSERT_TRUE(SceneManager::LoadSceneNow(Name()));
  std::vector<LocalizedString> lines;
  for (NPC* npc : FindObjectsOfType<NPC>(true))
    lines.insert(lines.end(), npc->localizedDialogue.begin(), npc->localizedDialogue.end());
  for (NPC_TUTORIAL* npc : FindObjectsOfType<NPC_TUTORIAL>(true))
    lines.insert(lines.end(), npc->localizedStrings.begin(), npc->localizedStrings.end());
  for (NPCGameObject* npc : FindObjectsOfType<NPCGameObject>(true)) lines.push_back(npc->localizedString);
  EXPECT_FALSE(lines.empty()) << "no one in " << Name() << " has a line";
  for (const LocalizedString& line : lines)
    for (const Locale& locale : LocalizationSettings::AvailableLocales()) {
      const std::string* text = LocalizationSettings::Find(line.table, line.entry, locale.code);
      EXPECT_TRUE(text && !text->empty()) << line.table << "/" << line.entry << " in " << locale.code;
    }
}

// One way into the level, and the records that make the scene start there.
struct Entry {
  std::string what;
  Vector2 at;
  float facing;
  enum class Way { StartSide, EndSide, Post, Checkpoint } way;
};

class LevelEntryTest : public LevelRoadTest {
 protected:
  // The records for `entry` alone: the others as a slot without entries, posts or arrivals holds them.
  void Plant(const Entry& entry) const {
    LoadSceneData entries;
    if (entry.way == Entry::Way::StartSide || entry.way == Entry::Way::EndSide)
      entries.Update(SceneOf(), true, entry.way == Entry::Way::StartSide);
    PlantRecord(TypeResourcesKey::Key_LoadScene, entries);
    TelePost posts;
    if (entry.way == Entry::Way::Post) {
      posts.move = true;
      posts.telePostElements = {PositionPlayer{SceneOf(), entry.at, 1}};
    }
    PlantRecord(TypeResourcesKey::Key_TelePost, posts);
    PlantRecord(TypeResourcesKey::Key_PositionPlayer, PositionPlayer{SceneOf(), entry.at, 1});
  }

  // The sides of the default record, then every post and checkpoint the scene holds.
  std::vector<Entry> Entries() {
    const auto& sides = SidesOf(SceneOf());
    std::vector<Entry> out{{"start side", sides.positionStart, 1, Entry::Way::StartSide},
                           {"end side", sides.positionEnd, SceneOf() == Scene::Cave ? 1.f : -1.f, Entry::Way::EndSide}};
    if (!SceneManager::LoadSceneNow(Name())) return {};
    for (GateMove* post : FindObjectsOfType<GateMove>(true)) {
      const Vector3 p = post->transform()->position();
      out.push_back({"post " + post->gameObject()->name, {p.x, p.y}, 1, Entry::Way::Post});
    }
    for (CheckPoint* c : FindObjectsOfType<CheckPoint>(true)) {
      const Vector3 p = c->transform()->position();
      out.push_back({"checkpoint " + c->gameObject()->name, {p.x, p.y}, 1, Entry::Way::Checkpoint});
    }
    return out;
  }
};

TEST_P(LevelEntryTest, EveryEntryIsGroundInViewWithItsLimitsAndACheckpointNear) {
  for (const Entry& entry : Entries()) {
    SCOPED_TRACE(Name() + ", " + entry.what);
    Plant(entry);
    ASSERT_TRUE(SceneManager::LoadSceneNow(Name()));
    WaitUntilHeroRests();
    // Two seconds standing there once the scene has faded in.
    Step(static_cast<int>((GameManager::kSceneFadeDelaySeconds + 21 * GameManager::kStepSeconds + 2) * 60));
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), Name()) << "the hero stayed in the scene";
    const Vector3 hero = HeroAt();
    EXPECT_NEAR(hero.x, entry.at.x, 1e-3f) << "stands where it was placed";
    const bool side = entry.way == Entry::Way::StartSide || entry.way == Entry::Way::EndSide;
    if (side) {
      // The arriving hero stands where it is placed: its centre half a unit and the collider's skin above the
      // ground, so it neither drops nor is pushed up by more than that skin.
      EXPECT_NEAR(hero.y, entry.at.y, 0.01f) << "the side point is where a hero standing on the ground is";
    } else {
      // A checkpoint or a post stands on the ground or where the hero's centre is, half a unit above it.
      EXPECT_GT(hero.y, entry.at.y - 0.01f);
      EXPECT_LT(hero.y, entry.at.y + 0.51f);
    }
    EXPECT_TRUE(Hub().checkGround);
    EXPECT_EQ(Facing(), entry.facing);
    const PlayerInfor* infor = GameObject::Find("Player")->GetComponent<PlayerInfor>();
    ASSERT_NE(infor, nullptr);
    EXPECT_EQ(infor->Health(), infor->HealthMax()) << "nothing hurts a hero standing at an entry";

    const CameraFollowPlayer& camera = *CameraFollowPlayer::Instance();
    const Vector2 view = camera.rigidbody2d->position();
    EXPECT_LT(std::abs(view.x - hero.x), kHalfViewX) << "the limits keep the hero in view";
    EXPECT_LT(std::abs(view.y - hero.y), kHalfViewY);

    bool arrival = false;
    for (ActiveGameObjectMove* region : FindObjectsOfType<ActiveGameObjectMove>(true)) {
      const Vector3 p = region->transform()->position();
      arrival = arrival || std::hypot(p.x - entry.at.x, p.y - entry.at.y) <= ActiveGameObjectMove::kArrivalDistance;
    }
    EXPECT_TRUE(arrival) << "an arrival region sets the camera's limits";
    float checkpoint = 1e9f;
    for (CheckPoint* c : FindObjectsOfType<CheckPoint>(true)) {
      const Vector3 p = c->transform()->position();
      checkpoint = std::min(checkpoint, std::hypot(p.x - hero.x, p.y - hero.y));
    }
    EXPECT_LT(checkpoint, kNearCheckpoint);
    // A side point is where the road arrives from the next scene: no enemy waits there.
    if (side)
      for (EnemyCore* enemy : FindObjectsOfType<EnemyCore>()) {
        const Vector3 p = enemy->transform()->position();
        EXPECT_GT(std::hypot(p.x - hero.x, p.y - hero.y), kClearOfEnemies) << enemy->gameObject()->name;
      }
  }
}

// The teleport map, the same in every scene, has a row for each scene with a post and none for a scene
// without: a row that no post can unlock would stay locked for good.
TEST_F(PlayTest, TheMapHasARowForEachLevelWithAPostAndNoOther) {
  std::vector<std::string> withPost;
  for (Scene scene : kRoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(std::string(ToString(scene))));
    if (!FindObjectsOfType<GateMove>(true).empty()) withPost.emplace_back(ToString(scene));
  }
  const std::vector<UITelePost*> maps = FindObjectsOfType<UITelePost>(true);
  ASSERT_EQ(maps.size(), 1u);
  std::vector<std::string> rows;
  for (const UITelePost::ListUITele& row : maps[0]->listUITeles) rows.emplace_back(ToString(row.typeResourcesScenes));
  std::sort(rows.begin(), rows.end());
  std::sort(withPost.begin(), withPost.end());
  EXPECT_EQ(rows, withPost);
}

std::string NameOf(const ::testing::TestParamInfo<size_t>& info) { return std::string(ToString(kRoad[info.param])); }

INSTANTIATE_TEST_SUITE_P(Road, LevelRoadTest, ::testing::Range<size_t>(0, std::size(kRoad)), NameOf);
INSTANTIATE_TEST_SUITE_P(Road, LevelEntryTest, ::testing::Range<size_t>(0, std::size(kRoad)), NameOf);

}  // namespace
}  // namespace game::test
