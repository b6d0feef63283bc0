// The cave boss at its fixed spot: its intro, the minion calls every
// `changeStateTime` in physics steps while fewer than `maxSpawnCount` live,
// the templates in turn, an instance without a link not counted, 100 health
// for each minion that ends (once, even when its death clip raises
// DestroyEnemy), the explosion paying out only if the hero survives it, and
// reports dropped when the boss is gone or leaving with its scene.
#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "play/bosses/BossCaveController.h"
#include "play/bosses/EnemyBossCave.h"
#include "play/enemies/EnemyCore.h"
#include "play/items/ItemManager.h"
#include "tests/play/bosses/BossFloorTest.h"

namespace game::test {
namespace {

using Boss = BossCaveController;

class BossCaveTest : public BossFloorTest<Boss> {
 protected:
  void Start() { StartFloor("Boss_Cave_Floor.scene.json", {9.28f, 26.8f}); }
  // Physics steps until a call made the list this long; how many it took.
  int StepsUntilListed(size_t count, int most = 2000) {
    int steps = 0;
    while (B().spawnList.size() < count && steps < most) {
      FixedStep();
      ++steps;
    }
    return steps;
  }
  static std::string MinionName(size_t i) {
    return B().spawnList.at(i)->gameObjectEnemyAcitveParent->name;
  }
  // A minion ends as after its death: its enemy's object is hidden.
  static void End(EnemyBossCave& minion) { minion.gameObject()->SetActive(false); }
  static int GoldDropsOut() {
    const auto& kinds = ItemManager::Instance()->typeResourcesItems;
    int n = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == TypeResourcesItem::Gold)
        for (const auto& o : ItemManager::Instance()->objectsOld[i].allGameObject) n += o && o->activeSelf();
    return n;
  }
};

TEST_F(BossCaveTest, TheIntroFadesInItsOwnColourAndLetsTheCallsBeginTwoSecondsBeforeItEnds) {
  Start();
  Hub().ActivePlayer(false, false);
  B().GetComponent<SpriteRenderer>()->color = {0.8f, 0.9f, 1, 0};
  BringIn();
  EXPECT_EQ(B().transform()->position(), (Vector3{15.28f, 26.79f, 0})) << "placed by the floor at its spot";
  EXPECT_FALSE(B().damageBoom->activeSelf());
  for (int i = 0; i < 10 * 60 && !B().allowMove; ++i) Step(1);
  const Color shown = B().GetComponent<SpriteRenderer>()->color;
  EXPECT_EQ(shown, (Color{0.8f, 0.9f, 1, 1}));
  EXPECT_TRUE(Hub().enabled());
  EXPECT_EQ(B().spawnList.size(), 0u);
  B().transform()->SetPosition({0, 0, 0});
  B().SetPositionDefault();
  EXPECT_EQ(B().transform()->position(), Boss::kSpot);
}

TEST_F(BossCaveTest, MinionsComeEveryFiveSecondsOfStepsInTurnAndTheTimerRunsOnWhileTheListIsFull) {
  Start();
  FightByHand();
  ASSERT_EQ(B().maxSpawnCount, 2);
  EXPECT_EQ(StepsUntilListed(1), 251) << "5 s of float steps end on the 251st";
  EXPECT_EQ(MinionName(0), "Boss_Cave_Bat");
  EXPECT_EQ(B().spawnList[0]->bossCaveController.get(), &B());
  EXPECT_EQ(B().spawnList[0]->gameObjectEnemyAcitveParent->transform()->parent(), B().Point->transform());
  EXPECT_EQ(StepsUntilListed(2), 251);
  EXPECT_EQ(MinionName(1), "Boss_Cave_Spider");
  // Full: no call for 20 s; the minion that then ends lets the next come at once.
  for (int i = 0; i < 1000; ++i) FixedStep();
  EXPECT_EQ(B().spawnList.size(), 2u);
  End(*B().spawnList[0]);
  Step(1, 0);  // the ended minion's root goes at the frame's end
  EXPECT_EQ(Holder().hpCurrent, 300);
  EXPECT_EQ(B().spawnList.size(), 1u);
  EXPECT_EQ(StepsUntilListed(2), 1);
  EXPECT_EQ(MinionName(1), "Boss_Cave_Bat") << "the templates in turn";
}

TEST_F(BossCaveTest, AnInstanceWithoutALinkIsNotCounted) {
  Start();
  FightByHand();
  std::string error;
  B().spawnTemplates = {Assets::LoadTemplate("Enemy_Bat", error)};
  ASSERT_TRUE(error.empty()) << error;
  B().maxSpawnCount = 1;
  for (int i = 0; i < 2 * 251; ++i) FixedStep();
  EXPECT_EQ(B().spawnList.size(), 0u);
  EXPECT_EQ(B().Point->transform()->childCount(), 2) << "both calls made a bat, neither counts";
}

// The spiderling's death clip raises DestroyEnemy and its object is then
// destroyed with its root: one end, 100 health.
TEST_F(BossCaveTest, AMinionKilledInFightCostsTheBoss100OnceThoughItsDeathClipRaisesDestroyEnemy) {
  Start();
  FightByHand();
  StepsUntilListed(2);
  EnemyBossCave& spider = *B().spawnList[1];
  ASSERT_EQ(MinionName(1), "Boss_Cave_Spider");
  Ref<GameObject> root = spider.gameObjectEnemyAcitveParent;
  auto* enemy = spider.GetComponent<EnemyCore>();
  ASSERT_NE(enemy, nullptr) << "the link sits on the enemy's own object";
  enemy->GetDamage(1000, true, HeroAt());
  StepSeconds(3);
  EXPECT_FALSE(root) << "the death clip ended it";
  EXPECT_EQ(Holder().hpCurrent, 300);
  EXPECT_EQ(B().spawnList.size(), 1u);
}

TEST_F(BossCaveTest, TheExplosionPaysOutOnlyIfTheHeroSurvivesIt) {
  for (const bool survives : {true, false}) {
    Start();
    FightByHand();
    StepsUntilListed(1);
    Anim().SetEnabled(true);  // the explosion's clips end it
    Holder().hpCurrent = 100;
    const int dropsBefore = GoldDropsOut();
    LogCapture log;
    End(*B().spawnList[0]);  // the last 100
    EXPECT_EQ(Holder().hpCurrent, 0);
    EXPECT_FALSE(B().allowMove);
    EXPECT_TRUE(Anim().GetBool("Die"));
    EXPECT_TRUE(Anim().GetBool("Boom"));
    EXPECT_TRUE(B().damageBoom->activeSelf());
    EXPECT_EQ(log.Count("duty 420"), 0) << "nothing is paid before the blast ends";
    if (!survives) Hub().playerInfor->SetHP(0);
    for (int i = 0; i < 6 * 60 && B().gameObject()->activeSelf(); ++i) Step(1);
    EXPECT_FALSE(B().gameObject()->activeSelf()) << "the clips ended the blast";
    EXPECT_EQ(log.Count("duty 420"), survives ? 1 : 0);
    EXPECT_EQ(GoldDropsOut() > dropsBefore, survives);
    EXPECT_EQ(Holder().enabled(), !survives);
    SceneManager::UnloadAll();
  }
}

TEST_F(BossCaveTest, AMinionEndingAfterTheBossCostsNothingAndReportsToAGoneOrLeavingBossAreDropped) {
  Start();
  FightByHand();
  StepsUntilListed(2);
  // Ending after the boss's health is gone: out of the list, no second death.
  Holder().hpCurrent = 0;
  Holder().GetDamage(0, false, {});
  ASSERT_TRUE(B().damageBoom->activeSelf());
  B().damageBoom->SetActive(false);
  End(*B().spawnList[0]);
  EXPECT_EQ(B().spawnList.size(), 1u);
  EXPECT_FALSE(B().damageBoom->activeSelf()) << "no second explosion";
  // A minion outlives its boss: its end tells no one and still removes it.
  GameObject* root = B().spawnList[0]->gameObjectEnemyAcitveParent.get();
  EnemyBossCave* last = B().spawnList[0].get();
  root->transform()->SetParent(nullptr);
  Destroy(B().gameObject());
  Step(1, 0);
  ASSERT_FALSE(last->bossCaveController);
  Ref<GameObject> held = root;
  LogCapture log;
  End(*last);
  Step(1, 0);
  EXPECT_FALSE(held);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Reads the boss's health as the boss's object is destroyed, once every
// part of its tree (its minions included) has been disabled.
class HealthAtTheEnd : public Behaviour {
 public:
  static inline float seen = -1;
  void OnDestroy() override {
    if (auto* holder = GetComponentInChildren<DamageSenderOfBoss>(true)) seen = holder->hpCurrent;
  }
};

TEST_F(BossCaveTest, LeavingTheSceneWithLiveMinionsReportsNothing) {
  Start();
  FightByHand();
  StepsUntilListed(2);
  Holder().hpCurrent = 350;
  B().gameObject()->AddComponent<HealthAtTheEnd>();
  HealthAtTheEnd::seen = -1;
  LogCapture log;
  SceneManager::UnloadAll();
  EXPECT_EQ(HealthAtTheEnd::seen, 350) << "the minions' ends reached no one";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::test
