// Every gameplay scene of data/ starts cleanly: its managers come in the
// order the code relies on, it knows its own identity, the player stands at
// the checkpoint, the normal music plays and the effects are made.
#include <gtest/gtest.h>

#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using SceneId = TypeResourcesScenes;

class GameplaySceneTest : public ServicesTest, public ::testing::WithParamInterface<SceneId> {};

// The place of the first root object holding a T; the number of roots when none does.
template <typename T>
size_t RootIndexOf(Scene* scene) {
  auto roots = scene->GetRootGameObjects();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i]->GetComponentInChildren<T>(true)) return i;
  return roots.size();
}

TEST_P(GameplaySceneTest, StartsWithItsManagersInOrderAndNoComplaint) {
  const std::string name(ToString(GetParam()));
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow(name));
  Scene* scene = SceneManager::GetActiveScene();
  Step(120);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

  // Creation order: the store first; the hub before the player and the camera. (A sound bank made before
  // the sound service complains in its creation step, which the check above catches.)
  const size_t store = RootIndexOf<DataManager>(scene);
  EXPECT_EQ(store, 0u);
  const size_t hub = RootIndexOf<GameManager>(scene);
  EXPECT_LT(hub, RootIndexOf<SpriteRenderer>(scene));
  EXPECT_LT(hub, RootIndexOf<Camera>(scene));

  GameManager* flow = GameManager::Instance();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->typeResourcesScenes, GetParam());
  ASSERT_NE(flow->GetPlayer(), nullptr);
  EXPECT_TRUE(flow->player->CompareTag("Player"));
  EXPECT_NE(flow->GetMainCamera(), nullptr);
  const game::PositionPlayer checkpoint;
  EXPECT_NEAR(flow->GetPlayer()->position().x, checkpoint.position.x, 1e-4f);
  EXPECT_NEAR(flow->GetPlayer()->position().y, checkpoint.position.y, 1e-4f);
  EXPECT_EQ(flow->player->GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(flow->Internet);
  EXPECT_FALSE(flow->loading->activeSelf());

  AudioManager* sound = AudioManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->audioBackground->isPlaying());
  EXPECT_FALSE(sound->audioBackgroundFight->isPlaying());

  EffectManager* effects = EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  ASSERT_FALSE(effects->particleManagers.empty());
  for (const ParticleManager& p : effects->particleManagers) EXPECT_TRUE(p.particleSystem) << static_cast<int>(p.tyResourcesEffect);
}

INSTANTIATE_TEST_SUITE_P(Data, GameplaySceneTest,
                         ::testing::Values(SceneId::_Sample, SceneId::Valley, SceneId::Castle, SceneId::Forest,
                                           SceneId::Cave, SceneId::Swamp, SceneId::LastSence),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace game::test
