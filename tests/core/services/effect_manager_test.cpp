// The particle-effect service: one instance per asset entry made at start,
// player-bound instances under the player, replays by kind at a place,
// mirrored by facing, and the attack effect restarted where it is asked for.
#include <gtest/gtest.h>

#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Effect = TyResourcesEffect;

// Stands in for the attack effect's own component: counts its restarts.
class ThresholdProbe : public Behaviour {
 public:
  int restarts = 0;
  void Methods(MethodSet& m) override { m("SetThresHold", &ThresholdProbe::SetThresHold); }
  void SetThresHold() { ++restarts; }
};

// Effects: Hit (Spark), Hit again (Flash, never played), RecoverHP (Aura, with the player).
// The templates sit at (3, 4, 0) and the manager away from the origin, so
// that where an instance is made shows.
const char* const kScene = R"({"objects":[
  {"id":2,"name":"GameManager","components":[{"type":"GameManager","player":6}]},
  {"id":4,"name":"EffectManager","position":[10,-6,0],"components":[{"type":"EffectManager","soEffectManager":"Effects","attackEffect":8}]},
  {"id":6,"name":"Player","tag":"Player","position":[-4,-2,0]},
  {"id":8,"name":"AttackEffect","active":false,"components":[{"type":"ThresholdProbe"}]}]})";

class EffectManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TypeRegistry::Instance().Register<ThresholdProbe>("ThresholdProbe");
    Application::SetContentDirectory(FixturePath("services"));
    LoadSceneJson(kScene, "Level");
    Step(1);
    effects = EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
  }
  static ParticleSystem& System(const char* name) {
    return *GameObject::Find(name)->GetComponent<ParticleSystem>();
  }
  static Transform& Player() { return *GameObject::Find("Player")->transform(); }

  EffectManager* effects = nullptr;
};

TEST_F(EffectManagerTest, MakesOneInstancePerEntryAtStartDuplicatesIncluded) {
  ASSERT_EQ(effects->particleManagers.size(), 3u);
  EXPECT_EQ(effects->particleManagers[0].tyResourcesEffect, Effect::Hit);
  EXPECT_EQ(effects->particleManagers[1].tyResourcesEffect, Effect::Hit);
  EXPECT_EQ(effects->particleManagers[2].tyResourcesEffect, Effect::RecoverHP);
  EXPECT_EQ(effects->particleManagers[0].particleSystem.get(), &System("Spark"));
  EXPECT_EQ(effects->particleManagers[1].particleSystem.get(), &System("Flash"));

  Transform& manager = *effects->transform();
  EXPECT_EQ(System("Spark").transform()->parent(), &manager);
  EXPECT_EQ(System("Flash").transform()->parent(), &manager);
  // Made at the world's origin, whatever the template's or the manager's place.
  EXPECT_EQ(System("Spark").transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(System("Flash").transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(System("Spark").transform()->localPosition(), (Vector3{-10, 6, 0}));
  EXPECT_EQ(System("Aura").transform()->parent(), &Player()) << "the asset binds it to the player";
  EXPECT_EQ(System("Aura").transform()->localPosition(), (Vector3{-10, 6, 0}))
      << "made as the others, it keeps its local place under the player";
  EXPECT_FALSE(System("Spark").isPlaying());
}

TEST_F(EffectManagerTest, ReplaysTheFirstInstanceOfTheKindAtTheLastPlaceAskedFor) {
  effects->SpawnParticle(Effect::Hit, {1, 2, 0}, 1);
  effects->SpawnParticle(Effect::Hit, {7, -1, 0}, 1);
  EXPECT_TRUE(System("Spark").isPlaying());
  EXPECT_EQ(System("Spark").transform()->position(), (Vector3{7, -1, 0}));
  EXPECT_FALSE(System("Flash").isPlaying()) << "a second entry of a kind is never played";

  Step(1);
  effects->SpawnParticle(Effect::Hit, {2, 2, 0}, 1);  // while playing: it goes on from the new place
  EXPECT_TRUE(System("Spark").isPlaying());
  EXPECT_EQ(System("Spark").transform()->position(), (Vector3{2, 2, 0}));
}

TEST_F(EffectManagerTest, MirrorsByTheFacingGiven) {
  effects->SpawnParticle(Effect::Hit, {0, 0, 0}, -1);
  EXPECT_EQ(System("Spark").transform()->localScale(), (Vector3{-1, 1, 1}));
  effects->SpawnParticle(Effect::Hit, {0, 0, 0}, 1);
  EXPECT_EQ(System("Spark").transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(EffectManagerTest, PlayerBoundEffectMovesWithThePlayerAfterItsSpawn) {
  effects->SpawnParticle(Effect::RecoverHP, {-4, -1, 0}, 1);
  EXPECT_EQ(System("Aura").transform()->position(), (Vector3{-4, -1, 0}));
  Player().SetPosition({6, -2, 0});
  EXPECT_EQ(System("Aura").transform()->position(), (Vector3{6, -1, 0}));
  EXPECT_TRUE(System("Aura").isPlaying());
}

TEST_F(EffectManagerTest, KindWithoutAnEntryPlaysNothingSilently) {
  LogCapture log;
  effects->SpawnParticle(Effect::Gold, {1, 1, 0}, 1);
  effects->SpawnParticle(Effect::No_Effect, {1, 1, 0}, 1);
  EXPECT_TRUE(log.Lines().empty());
  for (const char* name : {"Spark", "Flash", "Aura"}) EXPECT_FALSE(System(name).isPlaying()) << name;
}

TEST_F(EffectManagerTest, AttackEffectRestartsAtThePlaceAndShows) {
  GameObject& attack = *FindObjectOfType<ThresholdProbe>(true)->gameObject();
  effects->SpawnObjectEffect({2, 3, 0});
  EXPECT_EQ(attack.GetComponent<ThresholdProbe>()->restarts, 1);
  EXPECT_EQ(attack.transform()->position(), (Vector3{2, 3, 0}));
  EXPECT_TRUE(attack.activeSelf());
}

}  // namespace
}  // namespace game::test
