// Every gameplay scene of data/ starts cleanly: its managers come in the
// order the code relies on, it knows its own identity, the player stands at
// the checkpoint and gets control once the scene has faded in, the normal
// music plays and the effects are made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "play/items/ItemManager.h"
#include "play/player/PlayerAudio.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using SceneId = TypeResourcesScenes;

class GameplaySceneTest : public PlayTest, public ::testing::WithParamInterface<SceneId> {};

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
  Step(1);
  // Placed at the checkpoint as the scene starts; without control it then settles on its floor.
  const game::PositionPlayer checkpoint;
  GameManager* flow = GameManager::Instance();
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(flow->GetPlayer(), nullptr);
  EXPECT_NEAR(flow->GetPlayer()->position().x, checkpoint.position.x, 1e-4f);
  EXPECT_NEAR(flow->GetPlayer()->position().y, checkpoint.position.y, 1e-4f);
  WaitOutFadeIn();
  Step(30);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

  // Creation order: the store first; the hub before the player and the camera. (A sound bank made before
  // the sound service complains in its creation step, which the check above catches.)
  const size_t store = RootIndexOf<DataManager>(scene);
  EXPECT_EQ(store, 0u);
  const size_t hub = RootIndexOf<GameManager>(scene);
  EXPECT_LT(hub, RootIndexOf<SpriteRenderer>(scene));
  EXPECT_LT(hub, RootIndexOf<Camera>(scene));

  EXPECT_EQ(flow->typeResourcesScenes, GetParam());
  EXPECT_TRUE(flow->player->CompareTag("Player"));
  EXPECT_NE(flow->GetMainCamera(), nullptr);
  // What a teleport dissolves the hero with.
  ASSERT_NE(flow->material.get(), nullptr);
  EXPECT_EQ(flow->material->shader, ShaderKind::Dissolve);
  ASSERT_NE(flow->Sprite(), nullptr);
  EXPECT_EQ(flow->Sprite()->assetName, "Player_Idle_0");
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

  // Every world item kind can be thrown, each from its own pool.
  ItemManager* drops = ItemManager::Instance();
  ASSERT_NE(drops, nullptr);
  using Item = TypeResourcesItem;
  for (Item kind : {Item::Gold, Item::HP, Item::Mana, Item::Damage, Item::Stone, Item::Light, Item::Meat, Item::String,
                    Item::Skull, Item::Leather, Item::Eye, Item::Bone})
    EXPECT_EQ(std::count(drops->typeResourcesItems.begin(), drops->typeResourcesItems.end(), kind), 1)
        << static_cast<int>(kind);
  EXPECT_EQ(drops->objects.size(), drops->objectsOld.size());
}

// Every sound the game names is heard in every gameplay scene, and the music is the scene's own. The hero's
// strokes, jumps, dash, hurt and death come from its own bank; every other kind from the sound service, with
// or without its cooldown, whichever table the scene lists it in.
TEST_P(GameplaySceneTest, EverySoundKindIsHeardAndTheMusicIsTheScenesOwn) {
  using Kind = TypeResourcesAudio;
  const std::string name(ToString(GetParam()));
  ASSERT_TRUE(SceneManager::LoadSceneNow(name));
  Step(1);
  AudioManager* sound = AudioManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->audioBackground && sound->audioBackground->clip);
  ASSERT_TRUE(sound->audioBackgroundFight && sound->audioBackgroundFight->clip);
  EXPECT_EQ(sound->audioBackground->clip->assetName, name + "_MusicNormal");
  EXPECT_EQ(sound->audioBackgroundFight->clip->assetName, name + "_MusicFight");

  const PlayerAudio* bank = GameObject::Find("Player")->GetComponentInChildren<PlayerAudio>(true);
  ASSERT_NE(bank, nullptr);
  for (Kind kind : {Kind::Attack, Kind::Attack_Effect, Kind::Jump, Kind::DoubleJump, Kind::Dash, Kind::Hurt,
                     Kind::Death}) {
    const auto entry = std::find_if(bank->audioInfors.begin(), bank->audioInfors.end(),
                                    [&](const PlayerAudio::AudioInfor& e) { return e.typeResourcesAudio == kind; });
    ASSERT_NE(entry, bank->audioInfors.end()) << "the hero's bank has no sound " << static_cast<int>(kind);
    EXPECT_TRUE(entry->audioSource && entry->audioSource->clip) << static_cast<int>(kind);
  }
  for (Kind kind : {Kind::Skill, Kind::Item, Kind::Recover, Kind::Destroy, Kind::Click, Kind::ClickBuy,
                     Kind::ImpactHit, Kind::Teleport, Kind::SavaData, Kind::Light, Kind::Sword, Kind::OpenBook,
                     Kind::CloseBook, Kind::Door, Kind::Audio_Skill_1, Kind::Audio_Skill_1_Impact,
                     Kind::Audio_Skill_3, Kind::Audio_Skill_3_Impact, Kind::Audio_Skill_5,
                     Kind::Audio_Skill_5_Impact, Kind::Audio_Pet_Skill_Impact}) {
    Audio().ClearCalls();
    sound->SpawnAudio(kind);
    sound->SpawnAudioOneShot(kind);
    const auto starts = Audio().Starts();
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [](const AudioCall& c) { return !c.clip.empty(); }))
        << "nothing sounds for kind " << static_cast<int>(kind);
  }
}

TEST_F(PlayTest, PlayTimeNeverGoesBackwardsAcrossRealSceneLoads) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  std::int64_t highest = 0;
  const char* scenes[] = {"Valley", "_Sample", "Cave", "Valley"};
  const float stay[] = {3.3f, 1.6f, 0.7f, 2.2f};
  for (int i = 0; i < 4; ++i) {
    for (float t = 0; t < stay[i]; t += 1.0f / 60) {
      Step(1);
      ASSERT_GE(DataManager::Instance()->timePlayGame, highest) << scenes[i];
      highest = DataManager::Instance()->timePlayGame;
    }
    // Between frames the load happens at once: the old scene goes before the new one is built.
    ASSERT_TRUE(SceneManager::LoadScene(scenes[i]));
    Step(1);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), scenes[i]);
    EXPECT_GE(DataManager::Instance()->timePlayGame, highest) << "the new store loads what the old one saved";
  }
  // Each store counts the whole seconds of its own stay: 3 + 1 + 0 + 2.
  EXPECT_EQ(highest, 6);
}

INSTANTIATE_TEST_SUITE_P(Data, GameplaySceneTest,
                         ::testing::Values(SceneId::_Sample, SceneId::Valley, SceneId::Castle, SceneId::Forest,
                                           SceneId::Cave, SceneId::Swamp, SceneId::LastSence),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace game::test
