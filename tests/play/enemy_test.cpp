// The _Sample goblin, caster, stone, chest and pickup, and hitboxes and
// shots made for the test away from the stretch: the patrol range, the aggro
// count, the return broadcast and its pass, the strike and the shot, the
// hits and the death, the remembered removals, and the refusals.
#include <gtest/gtest.h>

#include <limits>

#include "core/save/DataManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/runtime/Log.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/IDirection.h"
#include "play/enemies/EnemyController.h"
#include "play/enemies/EnemyDamageSender.h"
#include "play/enemies/EnemyProjectile.h"
#include "play/enemies/EnemyRules.h"
#include "play/items/ChestController.h"
#include "play/items/ItemTrigger.h"
#include "play/items/ItemContact.h"
#include "play/items/SpawnItem.h"
#include "play/items/SpawnManager.h"
#include "play/world/TargetPlayer.h"
#include "tests/play/DamageRecorder.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Pairs = std::vector<StoneData::StoneScene::TimeAndID>;

constexpr int kGoblin = 11, kCaster = 12, kStone = 13, kChest = 14, kPickup = 15;

// With the mends: out only beyond an edge by more than 0.1, whatever the signs.
TEST(EnemyRangeTest, OutOfRangeOnlyPastAnEdgeByMoreThanTheSlack) {
  struct Case {
    float left, right, e;
    bool out;
  } const cases[] = {
      {-2, 5, 3, false},  // the asymmetric example: well inside, never snapped home
      {-5, 5, 4.9f, false},   {-2, 5, 5.09f, false}, {-2, 5, 5.2f, true},  {-2, 5, -2.09f, false},
      {-2, 5, -2.2f, true},   {-2, 2, -2.2f, true},  {-2, 2, 2.2f, true},  {1, 4, 0.95f, false},
      {1, 4, 0.8f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(enemy::OutOfRange(c.left, c.right, c.e), c.out) << c.left << " " << c.right << " " << c.e;
}

class EnemyTest : public PlayTest {
 protected:
  static EnemyController& Controller(const std::string& root) {
    for (EnemyController* e : FindObjectsOfType<EnemyController>(true))
      if (e->enemyObject && e->enemyObject->name == root) return *e;
    throw std::runtime_error("no enemy " + root);
  }
  static EnemyController& Goblin() { return Controller("Enemy_Goblin"); }
  template <typename T>
  static T& Placed() {
    T* t = FindObjectOfType<T>(true);
    if (!t) throw std::runtime_error("none placed");
    return *t;
  }
  static Pairs Stones() {
    for (const auto& s : DataManager::Instance()->stoneData.stoneScenes)
      if (s.typeResourcesScenes == TypeResourcesScenes::_Sample) return s.id;
    return {};
  }
  static void PlantStones(std::int64_t playTime, const Pairs& pairs) {
    Plant(std::string(ToString(TypeResourcesKey::Key_TimePlayGame)) + DataManager::kSlotPlaceholder,
          std::to_string(playTime));
    StoneData stones;
    for (const auto& p : pairs) stones.Add(p.id, TypeResourcesScenes::_Sample, p.time);
    PlantRecord(TypeResourcesKey::Key_StoneData, stones);
  }
  static int ActiveDrops() {
    int n = 0;
    for (ItemTrigger* t : FindObjectsOfType<ItemTrigger>()) n += t->gameObject()->activeInHierarchy();
    return n;
  }
  // A collider tagged `tag` with a recorder, far from the stretch.
  static Recorder& Target(const char* tag, Vector2 at = {80, 20}) {
    GameObject* go = GameObject::Create(std::string(tag) + "Target");
    go->tag = tag;
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    return *go->AddComponent<Recorder>();
  }
  static Collider2D& ColliderOf(Component& c) { return *c.GetComponent<Collider2D>(); }
};

// The hero brings several colliders: the flag holds until the last has left.
TEST_F(EnemyTest, TheAggroFlagHoldsWhileAnyPlayerColliderIsInside) {
  StartSample();
  TargetPlayer& zone = *Goblin().targetPlayer;
  Collider2D& body = ColliderOf(Target("Player"));
  Collider2D& feet = ColliderOf(Target("Player", {82, 20}));
  Collider2D& other = ColliderOf(Target("Enemy", {84, 20}));
  zone.OnTriggerEnter2D(other);
  EXPECT_FALSE(zone.targetPlayer);
  zone.OnTriggerEnter2D(body);
  zone.OnTriggerEnter2D(feet);
  zone.OnTriggerExit2D(body);
  EXPECT_TRUE(zone.targetPlayer) << "the feet are still inside";
  zone.OnTriggerExit2D(other);
  EXPECT_TRUE(zone.targetPlayer);
  zone.OnTriggerExit2D(feet);
  EXPECT_FALSE(zone.targetPlayer);
  zone.OnTriggerExit2D(feet);  // an unmatched leave does not count below zero
  zone.OnTriggerEnter2D(body);
  EXPECT_TRUE(zone.targetPlayer);
}

// The first pass, 2 s and a frame after the start, returns every pair due
// then (1 < time < now), listened to or not, and only those.
TEST_F(EnemyTest, TheFirstPassReturnsEveryDuePairOnceAndKeepsTheRest) {
  PlantStones(100, {{kGoblin, 2}, {kCaster, 99}, {77, 50}, {kStone, 1}, {kChest, 0}, {kPickup, -1}, {78, 5000}});
  ASSERT_TRUE(LoadSampleStretches());
  Step(2);
  EXPECT_FALSE(Goblin().enemyObject->activeInHierarchy()) << "listed: hidden whatever its time";
  EXPECT_FALSE(Controller("Enemy_Caster").enemyObject->activeInHierarchy());
  EXPECT_FALSE(Placed<SpawnItem>().gameObject()->activeInHierarchy());
  EXPECT_FALSE(Placed<ChestController>().gameObject()->activeInHierarchy());
  EXPECT_EQ(FindObjectOfType<ItemContact>(true), nullptr) << "a taken pickup is destroyed";
  EXPECT_EQ(SpawnManager::Instance()->idAction.Count(), 3u) << "the hidden goblin, caster and stone listen";
  while (Time::time < SpawnManager::kFirstPassSeconds) Step(1);
  EXPECT_EQ(Stones().size(), 7u) << "nothing before the pass";
  Step(2);
  const Pairs left = Stones();
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0].id, kStone);
  EXPECT_EQ(left[1].id, kChest);
  EXPECT_EQ(left[2].id, kPickup);
  EXPECT_EQ(left[3].id, 78);
  EXPECT_TRUE(Goblin().enemyObject->activeInHierarchy());
  EXPECT_TRUE(Goblin().gameObject()->activeInHierarchy());
  EXPECT_TRUE(Controller("Enemy_Caster").enemyObject->activeInHierarchy());
  EXPECT_FALSE(Placed<SpawnItem>().gameObject()->activeInHierarchy()) << "time 1 never returns";
  EXPECT_EQ(SpawnManager::IsDue(2, 3), true);
  EXPECT_EQ(SpawnManager::IsDue(2, 2), false);
}

// Each listener leaves the broadcast when it is destroyed.
TEST_F(EnemyTest, DestroyedListenersLeaveTheReturnBroadcast) {
  StartSample();
  SpawnManager& spawner = *SpawnManager::Instance();
  ASSERT_EQ(spawner.idAction.Count(), 3u);
  Destroy(Goblin().enemyObject.get());
  Destroy(Placed<SpawnItem>().gameObject());
  Step(1);
  EXPECT_EQ(spawner.idAction.Count(), 1u);
  spawner.idAction.Invoke(kGoblin);
  spawner.idAction.Invoke(kStone);
  Step(1);
}

// The first attack comes as soon as the hero is in sight; a hit shakes 0.3,
// a killing one 0.4, and the death waits for the next frame; a hit during an
// attack does not flinch; the death hides a strike in progress, throws the
// gold and records the return moment once.
TEST_F(EnemyTest, HitsShakeFlinchAndKillTheGoblinOnTheNextFrame) {
  StartSample();
  EnemyController& g = Goblin();
  EXPECT_EQ(g.cooldownTimer, std::numeric_limits<float>::infinity());
  CameraFollowPlayer& camera = *CameraFollowPlayer::Instance();
  g.GetDamage(10, false, {0, 0, 0});
  EXPECT_FLOAT_EQ(camera.strengthShakeCameraCurrent, EnemyController::kShakeHit);
  EXPECT_TRUE(g.isGetDamage) << "flinched";
  EXPECT_TRUE(g.isTakingDamage);
  StepSeconds(0.4f);
  EXPECT_FALSE(g.isGetDamage);
  g.isAttacking = true;
  g.GetDamage(5, false, {0, 0, 0});
  EXPECT_FALSE(g.isGetDamage) << "no flinch mid-attack";
  g.ActiveSkill();
  ASSERT_TRUE(g.skill->activeSelf());
  const std::int64_t now = DataManager::Instance()->timePlayGame;
  g.GetDamage(100, false, {0, 0, 0});
  EXPECT_FLOAT_EQ(camera.strengthShakeCameraCurrent, EnemyController::kShakeKill);
  EXPECT_FALSE(g.isDead) << "the death waits for the next frame";
  EXPECT_EQ(ActiveDrops(), 0);
  Step(1);
  EXPECT_TRUE(g.isDead);
  EXPECT_FALSE(g.skill->activeSelf()) << "a strike cut short by the death is hidden";
  EXPECT_FALSE(g.boxCollider->enabled());
  const int drops = ActiveDrops();
  EXPECT_GE(drops, 2);
  EXPECT_LE(drops, 4);
  g.GetDamage(10, false, {0, 0, 0});
  Step(2);
  EXPECT_EQ(ActiveDrops(), drops) << "dead: one death, one loot";
  const Pairs pairs = Stones();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].id, kGoblin);
  EXPECT_EQ(pairs[0].time, g.apear + now);
  StepSeconds(EnemyController::kHideAfterDeathSeconds);
  EXPECT_FALSE(g.gameObject()->activeSelf());
  g.GetActive(kCaster);
  EXPECT_FALSE(g.gameObject()->activeSelf()) << "another id";
  g.GetActive(kGoblin);
  EXPECT_TRUE(g.gameObject()->activeSelf());
  EXPECT_EQ(g.currentHp, g.maxHp);
  EXPECT_FALSE(g.isDead);
}

// The club strikes a receiver once per showing, with no direction, and
// hides; a "Player" without a receiver leaves it shown, other tags nothing.
TEST_F(EnemyTest, TheHitboxStrikesOncePerShowing) {
  StartSample();
  EnemyDamageSender& club = *Goblin().skill->GetComponent<EnemyDamageSender>();
  Recorder& hero = Target("Player");
  Collider2D& bare = ColliderOf(hero);
  club.gameObject()->SetActive(true);
  club.OnTriggerEnter2D(ColliderOf(Target("Enemy", {84, 20})));
  EXPECT_TRUE(club.gameObject()->activeSelf());
  GameObject* noReceiver = GameObject::Create("Statue");
  noReceiver->tag = "Player";
  noReceiver->AddComponent<BoxCollider2D>();
  club.OnTriggerEnter2D(*noReceiver->GetComponent<Collider2D>());
  EXPECT_TRUE(club.gameObject()->activeSelf()) << "nothing struck: still shown";
  club.OnTriggerEnter2D(bare);
  club.OnTriggerEnter2D(bare);
  ASSERT_EQ(hero.hits.size(), 1u);
  EXPECT_EQ(hero.hits[0].damage, club.damage);
  EXPECT_FALSE(hero.hits[0].direction);
  EXPECT_EQ(hero.hits[0].position.x, 0);
  EXPECT_FALSE(club.gameObject()->activeSelf());
  club.gameObject()->SetActive(true);
  club.OnTriggerEnter2D(bare);
  EXPECT_EQ(hero.hits.size(), 2u) << "a new showing strikes again";
}

// The orb flies horizontally from its first frame, passes other tags, ends at
// "Player" (receiver or not) and "Untagged", and after its delay.
TEST_F(EnemyTest, TheShotFliesStraightAndEndsAtThePlayerTheLevelOrItsDelay) {
  StartSample();
  const GameObject* orb = Controller("Enemy_Caster").projectileTemplate.get();
  auto shoot = [&](Vector2 dir) {
    GameObject* go = Instantiate(orb, {80, 30, 0}, Quaternion::identity(), nullptr);
    go->GetComponent<EnemyProjectile>()->SetDirection(dir);
    return go->GetComponent<EnemyProjectile>();
  };
  struct Case {
    Vector2 dir;
    float vx;
  } const cases[] = {{{0, 0}, 1}, {{-3, 4}, -1}, {{0.5f, -2}, 1}, {{0, 0.000001f}, 1}};
  for (const Case& c : cases) {
    EnemyProjectile* p = shoot(c.dir);
    Step(2);
    EXPECT_FLOAT_EQ(p->rigidbody2d->velocity().x, c.vx * p->speed) << c.dir.x << "," << c.dir.y;
    EXPECT_FLOAT_EQ(p->rigidbody2d->velocity().y, 0);
    Destroy(p->gameObject());
  }
  Recorder& hero = Target("Player");
  EnemyProjectile* p = shoot({1, 0});
  Ref<GameObject> shot(p->gameObject());
  Step(1);
  p->OnTriggerEnter2D(ColliderOf(Target("Enemy", {84, 20})));
  p->OnTriggerEnter2D(ColliderOf(Target("Skill", {86, 20})));
  Step(1);
  ASSERT_TRUE(shot);
  const Vector3 at = p->transform()->position();
  p->OnTriggerEnter2D(ColliderOf(hero));
  p->OnTriggerEnter2D(ColliderOf(hero));
  ASSERT_EQ(hero.hits.size(), 1u);
  EXPECT_EQ(hero.hits[0].damage, p->damage);
  EXPECT_EQ(hero.hits[0].direction, p->GetComponent<IDirection>() != nullptr);
  EXPECT_EQ(hero.hits[0].position.x, at.x);
  Step(1);
  EXPECT_FALSE(shot) << "ended at the hero";
  p = shoot({1, 0});
  shot = p->gameObject();
  Step(1);
  p->OnTriggerEnter2D(ColliderOf(Target("Untagged", {88, 20})));
  Step(1);
  EXPECT_FALSE(shot) << "ended at the level";
  shot = shoot({1, 0})->gameObject();
  StepSeconds(4.9f);
  EXPECT_TRUE(shot);
  StepSeconds(0.2f);
  EXPECT_FALSE(shot) << "ended after its delay";
}

// The stone breaks on any hit once, remembered with its return moment; the
// chest opens once for a "Skill" contact, its loot a little above it; the
// pickup credits once, is remembered as taken and goes.
TEST_F(EnemyTest, StoneChestAndPickupAreRememberedOnce) {
  StartSample();
  const std::int64_t now = DataManager::Instance()->timePlayGame;
  SpawnItem& stone = Placed<SpawnItem>();
  stone.GetDamage(0.01f, false, {0, 0, 0});
  stone.GetDamage(50, true, {0, 0, 0});
  EXPECT_FALSE(stone.gameObject()->activeSelf());
  ChestController& chest = Placed<ChestController>();
  Ref<GameObject> chestObject(chest.gameObject());
  Collider2D& hitbox = ColliderOf(Target("Skill"));
  chest.OnTriggerEnter2D(ColliderOf(Target("Player", {84, 20})));
  EXPECT_FALSE(chest.check) << "only the hero's hits open it";
  const int before = ActiveDrops();
  chest.OnTriggerEnter2D(hitbox);
  chest.OnTriggerEnter2D(hitbox);
  const int chestDrops = ActiveDrops() - before;
  EXPECT_GE(chestDrops, 5) << "four to six gold and one health, once";
  EXPECT_LE(chestDrops, 7);
  ItemContact& pickup = Placed<ItemContact>();
  Ref<GameObject> pickupObject(pickup.gameObject());
  Collider2D& hero = *Hub().GetComponent<Collider2D>();
  pickup.OnTriggerEnter2D(hero);
  pickup.OnTriggerEnter2D(hero);
  const Pairs pairs = Stones();
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].id, kStone);
  EXPECT_EQ(pairs[0].time, stone.timeActive + now);
  EXPECT_EQ(pairs[1].id, kChest);
  EXPECT_EQ(pairs[1].time, 0);
  EXPECT_EQ(pairs[2].id, kPickup);
  EXPECT_EQ(pairs[2].time, -1);
  Step(1);
  EXPECT_FALSE(pickupObject);
  EXPECT_TRUE(chestObject);
  StepSeconds(ChestController::kGoneSeconds + 0.1f);
  EXPECT_FALSE(chestObject) << "gone 2 s after opening";
  stone.GetActive(kStone);
  EXPECT_TRUE(stone.gameObject()->activeSelf());
  stone.GetDamage(1, false, {0, 0, 0});
  EXPECT_EQ(Stones().size(), 4u) << "broken again: a fresh entry";
}

// Ids are unique among one scene's remembered objects: a shared one fails
// the load, naming both objects.
TEST_F(EnemyTest, ASharedIdFailsTheLoadNamingBothObjects) {
  LogCapture log;
  Scene* scene = LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Gem", "components": [{"type": "ItemContact", "id": 7}]},
    {"id": 2, "name": "Den", "children": [{"id": 3, "name": "Rock", "components": [
      {"type": "ItemReward"}, {"type": "SpawnItem", "id": 7}]}]},
    {"id": 4, "name": "Other", "components": [{"type": "ItemContact", "id": 8}]}]})", "Shared");
  EXPECT_EQ(scene, nullptr);
  EXPECT_TRUE(log.Contains("Den/Rock.SpawnItem.id: id 7 is also the id of Gem.ItemContact")) << log.Count(LogLevel::Error);
  EXPECT_EQ(log.Count("is also the id of"), 1);
}

// Without a return scheduler or a hero, each enemy says so once and stands idle.
TEST_F(EnemyTest, WithoutASchedulerOrAHeroEachEnemyLogsOnceAndIdles) {
  struct Case {
    const char* missing;
    std::string extra;
  } const cases[] = {{"SpawnManager", R"({"template": "Player", "id": 6, "position": [0, 5, 0]},)"},
                     {"object tagged \"Player\"", R"({"template": "SpawnManager", "id": 7},)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    LogCapture log;
    ASSERT_NE(LoadSceneJson(std::string(R"({"objects": [
      {"id": 1, "name": "DataManager", "components": [{"type": "DataManager"}]},)") + c.extra + R"(
      {"id": 2, "name": "Floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      {"template": "Enemy_Goblin", "id": 3, "position": [-3, 0, 0]},
      {"template": "Enemy_Caster", "id": 4, "position": [3, 0, 0], "overrides": {"Body/EnemyController": {"id": 2}}}]})",
                            "Bare"),
              nullptr);
    Step(60);
    EXPECT_EQ(log.Count(std::string("the enemy stands idle")), 2);
    EXPECT_TRUE(log.Contains("EnemyController on 'Enemy_Caster/Body'"));
    EXPECT_EQ(log.Count(std::string("no ") + c.missing), 2);
    for (EnemyController* e : FindObjectsOfType<EnemyController>()) {
      EXPECT_TRUE(e->Idle());
      EXPECT_NEAR(e->transform()->localPosition().x, 0, 1e-3f) << "no patrol";
    }
  }
}

}  // namespace
}  // namespace game::test
