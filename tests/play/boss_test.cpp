// The first boss on its arena floor, without a gate: the start step when the
// component is enabled, the intro's fade, the "Para" protocol, the health
// holder's rounding and the death that runs once, the eight-action cycle
// driven by scripted events, the chase's reach and time limit, the spawns,
// the authored clips bringing every action back to rest, and bad statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/save/PositionPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Slider.h"
#include "play/bosses/Boss_1_Controller.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/SkillManager.h"
#include "play/items/ItemManager.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Boss = Boss_1_Controller;

class BossTest : public PlayTest {
 protected:
  // The hero on the arena floor left of the boss, at rest with control.
  void StartFloor() {
    PlantRecord(TypeResourcesKey::Key_PositionPlayer,
                PositionPlayer{TypeResourcesScenes::Swamp, {292, -24.0f}, 1});
    ASSERT_NE(LoadFixtureScene("play/scenes/Boss_1_Floor.scene.json"), nullptr);
    WaitOutFadeIn();
    WaitUntilHeroRests();
    Hub().playerInfor->SetHP(1e6f);  // the fights below are about the boss
  }
  static Boss& B() { return *FindObjectOfType<Boss>(true); }
  static DamageSenderOfBoss& Holder() { return *B().damageSenderOfBoss; }
  static Animator& Anim() { return *B().GetComponent<Animator>(); }
  static int Para() { return Anim().GetInteger("Para"); }
  static float Alpha() { return B().GetComponent<SpriteRenderer>()->color.a; }
  static float Shaking() { return CameraFollowPlayer::Instance()->strengthShakeCameraCurrent; }
  static std::vector<Ref<GameObject>>& Pool(int index) {
    return SkillManager::Instance()->objectsOld.at(static_cast<size_t>(index)).allGameObject;
  }
  static int ActiveIn(const std::vector<Ref<GameObject>>& pool) {
    int n = 0;
    for (const auto& o : pool) n += o && o->activeSelf();
    return n;
  }
  static int GoldDropsOut() {
    const auto& kinds = ItemManager::Instance()->typeResourcesItems;
    int n = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == TypeResourcesItem::Gold) n += ActiveIn(ItemManager::Instance()->objectsOld[i].allGameObject);
    return n;
  }
  // The gate's part: show the boss, then enable its behaviour.
  void BringIn() {
    B().gameObject()->SetActive(true);
    B().SetEnabled(true);
    Step(1);
  }
  // In the fight with the clips stopped, so the test fires the events itself.
  void FightByHand() {
    BringIn();
    Anim().SetEnabled(false);
    B().StopAllRoutines();  // no intro
    B().GetAnimationIdle();
  }
  // One physics step at a time: frames of exactly one fixed step.
  void FixedStep() { Step(1, Time::fixedDeltaTime); }
};

TEST_F(BossTest, TheStartStepWaitsForTheComponentAndTheIntroFadesInOver51Steps) {
  StartFloor();
  Hub().ActivePlayer(false, false);
  B().gameObject()->SetActive(true);
  Step(30);
  EXPECT_EQ(B().speedMove, 0) << "shown but not enabled: no start step yet";
  EXPECT_EQ(Holder().hpCurrent, 240) << "the holder starts with the object";
  EXPECT_TRUE(Holder().sliderHP->gameObject()->activeSelf()) << "and shows the bar";
  B().SetEnabled(true);
  Step(1);
  EXPECT_FLOAT_EQ(B().speedMove, 2.2f);
  EXPECT_EQ(B().damage, (std::vector<float>{12, 10, 8}));
  EXPECT_EQ(B().player.get(), GameObject::Find("Player"));
  // The fade: alpha climbs by 0.02 in float steps until it is 1 or more, then shows exactly 1.
  std::set<float> shown;
  bool controlBeforeOpaque = false;
  for (int i = 0; i < 10 * 60 && !B().allowMove; ++i) {
    Step(1);
    if (Alpha() > 0 && Alpha() != 1) shown.insert(Alpha());
    if (Hub().enabled() && Alpha() != 1) controlBeforeOpaque = true;
  }
  EXPECT_EQ(shown.size(), 51u) << "50 float steps stop short of 1";
  EXPECT_GT(*shown.rbegin(), 1.0f) << "the last step overshoots before the colour is set to 1";
  EXPECT_EQ(Alpha(), 1);
  EXPECT_FALSE(controlBeforeOpaque);
  EXPECT_TRUE(Hub().enabled()) << "the intro gave control back";
  EXPECT_TRUE(B().allowMove);
  EXPECT_EQ(B().nSkill, 0);
}

TEST_F(BossTest, DisablingTheBossEndsItsIntroAndItsPendingWrites) {
  StartFloor();
  BringIn();
  StepSeconds(3);
  const float alpha = Alpha();
  ASSERT_GT(alpha, 0) << "in the middle of the fade";
  B().SetAnimator(Boss::kParaSkill);
  ASSERT_EQ(Para(), 0);
  B().SetEnabled(false);
  StepSeconds(8);
  EXPECT_EQ(Alpha(), alpha) << "the fade stopped";
  EXPECT_FALSE(B().allowMove) << "the intro never ended";
  EXPECT_EQ(Para(), 0) << "the delayed write was dropped";
}

TEST_F(BossTest, ParaShowsZeroAtEachRequestAndTheLatestWhenTheFirstWriteExpires) {
  StartFloor();
  FightByHand();
  B().allowMove = false;  // no choices in the way
  B().SetAnimator(Boss::kParaSkill);
  EXPECT_EQ(B().para, Boss::kParaSkill);
  EXPECT_EQ(Para(), 0);
  StepSeconds(0.5f);
  B().SetAnimator(Boss::kParaSkill_4);
  EXPECT_EQ(Para(), 0);
  StepSeconds(0.45f);
  EXPECT_EQ(Para(), 0) << "the first write is still pending";
  StepSeconds(0.1f);
  EXPECT_EQ(Para(), Boss::kParaSkill_4) << "the first write shows the latest request";
  B().SetAnimator(Boss::kParaSkill_4);
  EXPECT_EQ(Para(), Boss::kParaSkill_4) << "the same request again changes nothing";
}

TEST_F(BossTest, HitsTakeWholePointsRoundingHalvesToEvenAndTheLastOneKills) {
  const struct {
    float hp, hit, left;
    bool dead;
  } kHits[] = {
      {10, 8.5f, 2, false},  // 1.5 rounds to 2
      {10, 9.5f, 0, true},   // 0.5 rounds to 0: a kill
      {10, 7.5f, 2, false},  // 2.5 rounds to 2
      {10, 6.5f, 4, false},  // 3.5 rounds to 4
      {10, 25, 0, true},     // never below 0
  };
  for (const auto& h : kHits) {
    StartFloor();
    BringIn();
    Holder().hpCurrent = h.hp;
    CameraFollowPlayer::Instance()->strengthShakeCameraCurrent = 0;
    Holder().GetDamage(h.hit, false, {});
    EXPECT_EQ(Holder().hpCurrent, h.left) << h.hp << " - " << h.hit;
    EXPECT_FLOAT_EQ(Holder().sliderHP->value(), h.left / 240) << h.hp << " - " << h.hit;
    EXPECT_FLOAT_EQ(Shaking(), DamageSenderOfBoss::kHitShake);
    EXPECT_EQ(B().para == Boss::kParaDeath, h.dead) << h.hp << " - " << h.hit;
    SceneManager::UnloadAll();
  }
}

TEST_F(BossTest, TheDeathRunsOnceWithoutAGateAndItsClipHidesTheBoss) {
  StartFloor();
  BringIn();
  StepSeconds(7);
  ASSERT_TRUE(B().allowMove);
  B().SetAnimator(Boss::kParaSeries);  // a write left pending at the death
  const int dropsBefore = GoldDropsOut();
  LogCapture log;
  Holder().GetDamage(1000, false, {});
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count("no gate wrote itself into this boss"), 1);
  EXPECT_EQ(log.Count("duty 330"), 1) << "the mission report, once";
  EXPECT_GE(GoldDropsOut() - dropsBefore, 8) << "the loot";
  EXPECT_FALSE(Holder().enabled());
  EXPECT_EQ(B().rigidbody2d->velocity().x, 0);
  EXPECT_FALSE(B().allowMove);
  EXPECT_EQ(B().para, Boss::kParaDeath);
  EXPECT_EQ(Para(), Boss::kParaDeath);
  // A hit on the dying boss changes nothing.
  const int dropsAfter = GoldDropsOut();
  CameraFollowPlayer::Instance()->strengthShakeCameraCurrent = 0;
  Holder().GetDamage(10, false, {});
  EXPECT_EQ(Holder().hpCurrent, 0);
  EXPECT_EQ(Shaking(), 0);
  EXPECT_EQ(GoldDropsOut(), dropsAfter);
  EXPECT_EQ(log.Count("duty 330"), 1);
  // The death clip ends with BossDeath; the pending write never shows.
  for (int i = 0; i < 5 * 60 && B().gameObject()->activeSelf(); ++i) {
    Step(1);
    if (B().gameObject()->activeSelf()) {
      ASSERT_EQ(Para(), Boss::kParaDeath);
    }
  }
  EXPECT_FALSE(B().gameObject()->activeSelf());
  EXPECT_FALSE(Holder().sliderHP->gameObject()->activeSelf()) << "the bar is hidden";
}

TEST_F(BossTest, ScriptedEventsRunTheEightActionsInTheirCycle) {
  StartFloor();
  FightByHand();
  std::vector<int> actions;
  for (int action = 0; action < 9; ++action) {
    for (int i = 0; i < 100 && B().nSkill == Boss::kChoosing; ++i) FixedStep();
    actions.push_back(B().nSkill);
    switch (B().nSkill) {
      case Boss::kSkill:  // the sink, then the strike under the player
        StepSeconds(1.1f);
        EXPECT_EQ(Para(), Boss::kParaSkill);
        B().GetAnimationEnable();
        EXPECT_EQ(B().nSkill, 0);
        FixedStep();
        EXPECT_EQ(B().nSkill, 0) << "no choice while the strike clip plays";
        B().GetAnimationIdle();
        break;
      case Boss::kChase:
        for (int i = 0; i < 400 && B().para != Boss::kParaChaseStrike; ++i) FixedStep();
        for (int swing = 1; swing <= 3; ++swing) {
          EXPECT_EQ(B().nSkill, Boss::kChase) << "swing " << swing;
          B().GetAttack();
        }
        break;
      case Boss::kSeries:
        for (int swing = 1; swing <= 4; ++swing) {
          EXPECT_EQ(B().nSkill, Boss::kSeries) << "swing " << swing;
          B().GetAttack();
        }
        break;
      default:  // the second skill hands over to the first skill's clip
        B().SpawnSkill_4();
        B().GetAnimationSkill_3();
        EXPECT_EQ(Para(), Boss::kParaSkill);
        FixedStep();
        EXPECT_EQ(B().nSkill, 0);
        B().GetAnimationEnable();
        B().GetAnimationIdle();
    }
    EXPECT_EQ(B().nSkill, 0) << "action " << action << " ended";
    EXPECT_EQ(B().nAttackDefault, 0);
  }
  EXPECT_EQ(actions, (std::vector<int>{3, 1, 3, 2, 3, 1, 3, 4, 3}));
}

TEST_F(BossTest, TheChaseStrikesWithinBothReachesOrOnThe151stStep) {
  const struct {
    float dx, dy;
    int steps;
  } kChases[] = {
      {2.9f, 1.9f, 1},    // within reach at once
      {2.9f, 2.0f, 151},  // straight above by 2: only the time limit ends it
      {3.0f, 0.0f, 151},
      {-2.0f, -1.0f, 1},
  };
  for (const auto& c : kChases) {
    StartFloor();
    FightByHand();
    B().speedMove = 0;  // stays where it is put
    B().nSkill_1 = 1;   // the next choice is the chase
    const Vector3 hero = HeroAt();
    B().transform()->SetPosition({hero.x + c.dx, hero.y + c.dy, 0});
    int steps = 0;
    while (B().para != Boss::kParaChaseStrike && steps < 400) {
      FixedStep();
      ++steps;
    }
    EXPECT_EQ(std::lround(B().timeCurrent / Time::fixedDeltaTime), c.steps) << c.dx << ", " << c.dy;
    EXPECT_EQ(B().nAttackDefaultStop, 3);
    EXPECT_EQ(B().speedCurrent, 0);
    if (c.steps == 1) {
      EXPECT_EQ(Para(), 0) << "the walk's write is still pending";
      StepSeconds(1.0f);
      EXPECT_EQ(Para(), Boss::kParaChaseStrike) << "the strike shows when the walk's first write expires";
    } else {
      FixedStep();
      EXPECT_EQ(Para(), Boss::kParaChaseStrike) << "a long walk's writes show it within a step";
    }
    SceneManager::UnloadAll();
  }
}

TEST_F(BossTest, SkillObjectsComeFromPoolsSevenAndEightAtTheirPlaces) {
  StartFloor();
  FightByHand();
  B().transform()->SetLocalScale({-1, 1, 1});
  const Vector3 at = B().transform()->position();
  CameraFollowPlayer::Instance()->strengthShakeCameraCurrent = 0;
  B().SpawnSkill_4();
  EXPECT_EQ(Shaking(), 0) << "the second skill does not shake";
  ASSERT_EQ(Pool(Boss::kPoolSkill_4).size(), 1u);
  const Transform& eruption = *Pool(Boss::kPoolSkill_4)[0]->transform();
  EXPECT_EQ(eruption.position(), (Vector3{298, -24.5f, 0}));
  EXPECT_EQ(eruption.localScale().x, -1);
  B().SpawnSkill();
  EXPECT_FLOAT_EQ(Shaking(), ABBoss::kShake);
  ASSERT_EQ(Pool(Boss::kPoolSkill).size(), 1u);
  const Transform& wave = *Pool(Boss::kPoolSkill)[0]->transform();
  EXPECT_FLOAT_EQ(wave.position().x, at.x - 0.7f);
  EXPECT_FLOAT_EQ(wave.position().y, at.y - 1.4f);
  EXPECT_EQ(wave.localScale().x, -1);
  // Each clip hides its object at its end, back to the pool.
  StepSeconds(1.5f);
  EXPECT_FALSE(Pool(Boss::kPoolSkill)[0]->activeSelf());
  EXPECT_FALSE(Pool(Boss::kPoolSkill_4)[0]->activeSelf());
}

TEST_F(BossTest, TheAuthoredClipsBringEveryActionBackToRest) {
  StartFloor();
  BringIn();
  std::vector<int> started;
  int ended = 0, last = 0;
  for (int i = 0; i < 120 * 60 && ended < 8; ++i) {
    Step(1);
    const int now = B().nSkill;
    if (now != last && now != 0) started.push_back(now);
    if (now == 0 && last != 0) ++ended;
    last = now;
  }
  EXPECT_EQ(started, (std::vector<int>{3, 1, 3, 2, 3, 1, 3, 4}));
  EXPECT_EQ(ended, 8) << "every action came back to rest";
  EXPECT_FALSE(Pool(Boss::kPoolSkill).empty()) << "the first skill's wave";
  EXPECT_FALSE(Pool(Boss::kPoolSkill_4).empty()) << "the second skill's eruption";
}

TEST_F(BossTest, BadStatisticsAreLoadErrorsNamingTheObject) {
  // Statistics that cannot serve come from a content folder of their own.
  Application::SetContentDirectory(FixturePath("play/boss_content"));
  const struct {
    const char* what;
    const char* infor;
    const char* damage;
    const char* message;
  } kFaults[] = {
      {"no health", "BossInfor_NoHealth", "[0,0,0]",
       "Boss/Health.DamageSenderOfBoss.bossInfor: 'BossInfor_NoHealth' gives heath 0"},
      {"fewer damages than contact kinds", "BossInfor_TwoDamages", "[0,0,0]",
       "Boss.Boss_1_Controller.damage: has 3 contact kinds but the statistics 'BossInfor_TwoDamages' give only 2"},
  };
  for (const auto& f : kFaults) {
    LogCapture log;
    const std::string scene = std::string(R"({"objects":[{"id":1,"name":"Boss","components":[)") +
                              R"({"type":"Rigidbody2D","bodyType":1},{"type":"Boss_1_Controller","enabled":false,)" +
                              R"("damageSenderOfBoss":2,"rigidbody2d":1,"damage":)" + f.damage + "}]," +
                              R"("children":[{"id":2,"name":"Health","components":[{"type":"DamageSenderOfBoss",)" +
                              R"("aBBoss":1,"bossInfor":")" + f.infor + R"("}]}]}]})";
    LoadSceneJson(scene, "Level");
    EXPECT_TRUE(log.Contains(f.message)) << f.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << f.what;
    SceneManager::UnloadAll();
  }
}

}  // namespace
}  // namespace game::test
