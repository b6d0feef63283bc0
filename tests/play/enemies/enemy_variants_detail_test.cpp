// The points of the variants that are easy to miss, and the mends that
// reach them through the shared core.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "play/enemies/EnemyProjectile.h"
#include "tests/play/enemies/VariantsTest.h"

namespace game::test {
namespace {

using namespace engine;

// A cave boss's minion is never remembered, whatever its class: listed, it
// shows at start-up; dead, it writes nothing.
TEST_F(VariantsTest, AMarkedEnemyOfAnyClassSkipsTheStoneRecordBothWays) {
  LoadStretch(Listed(5000), [] {
    for (EnemyCore* e : FindObjectsOfType<EnemyCore>(true)) e->gameObject()->AddComponent<CaveLink>();
  });
  for (int k = 0; k < kKinds; ++k) {
    EnemyCore& e = Of(static_cast<Kind>(k));
    SCOPED_TRACE(kNames[k]);
    EXPECT_TRUE(e.enemyObject->activeInHierarchy()) << "listed, but marked: shown";
    EXPECT_NE(e.anim, nullptr) << "and set up";
  }
  PlantRecord(TypeResourcesKey::Key_StoneData, StoneData{});
  DataManager::Instance()->stoneData = StoneData{};
  for (int k = 0; k < kKinds; ++k) Kill(Of(static_cast<Kind>(k)));
  Step(3);
  for (int k = 0; k < kKinds; ++k) EXPECT_TRUE(Of(static_cast<Kind>(k)).isDead) << kNames[k];
  EXPECT_TRUE(Stones().empty()) << "no death of a marked enemy is recorded";
}

// The older enemy's own trigger counts the hero's colliders as a zone does.
TEST_F(VariantsTest, TheOlderEnemysOwnTriggerHoldsWhileAnyHeroColliderIsInside) {
  LoadStretch();
  EnemyCore& e = Of(kOlder);
  Collider2D& body = Tagged("Player");
  Collider2D& feet = Tagged("Player", {-32, 20});
  e.OnTriggerEnter2D(Tagged("Enemy", {-34, 20}));
  EXPECT_FALSE(e.ownAggro);
  e.OnTriggerEnter2D(body);
  e.OnTriggerEnter2D(feet);
  e.OnTriggerExit2D(body);
  EXPECT_TRUE(e.ownAggro) << "the feet are still inside";
  e.OnTriggerExit2D(feet);
  EXPECT_FALSE(e.ownAggro);
  e.OnTriggerExit2D(feet);  // an unmatched leave does not count below zero
  e.OnTriggerEnter2D(body);
  EXPECT_TRUE(e.ownAggro);
  e.gameObject()->SetActive(false);
  e.gameObject()->SetActive(true);
  EXPECT_FALSE(e.ownAggro) << "hidden, it keeps no count";
}

// A strike cut short by the death is hidden, for every class with a hitbox.
TEST_F(VariantsTest, TheDeathHidesAStrikeInProgress) {
  LoadStretch();
  for (Kind k : {kController, kMinion, kOlder}) {
    EnemyCore& e = Of(k);
    e.ActiveSkill();
    ASSERT_TRUE(e.skill->activeSelf()) << kNames[k];
    Kill(e);
  }
  Step(2);
  for (Kind k : {kController, kMinion, kOlder}) EXPECT_FALSE(Of(k).skill->activeSelf()) << kNames[k];
}

// The flyer's shot ends its attack; the spawner's minion comes out at its
// drop point at the top level, and the spawner attacks again once the
// minion's root is gone.
TEST_F(VariantsTest, TheFlyersShotEndsItsAttackAndTheSpawnersMinionIsItsOwnUntilGone) {
  LoadStretch();
  auto& bat = static_cast<FlyEnemy&>(Of(kFly));
  bat.isAttacking = true;
  bat.RangedAttack();
  EXPECT_FALSE(bat.isAttacking);
  auto& brood = static_cast<EnemySpawner&>(Of(kSpawner));
  brood.isAttacking = true;
  brood.SpawnEnemy();
  ASSERT_TRUE(brood.currentEnemy);
  EXPECT_FALSE(brood.isAttacking);
  EXPECT_EQ(brood.currentEnemy->transform()->parent(), nullptr) << "at the top level";
  const Vector3 at = brood.projectileSpawnPoint->transform()->position();
  EXPECT_NEAR(brood.currentEnemy->transform()->position().x, at.x, 1e-4f);
  EXPECT_NEAR(brood.currentEnemy->transform()->position().y, at.y, 1e-4f);
  InSight(brood);
  Wake(brood);
  Step(1);
  EXPECT_FALSE(brood.isAttacking) << "its minion lives";
  Destroy(brood.currentEnemy.get());
  Step(2);  // destroyed at the end of the first
  EXPECT_TRUE(brood.isAttacking) << "the minion's root destroyed: it attacks again";
}

// Patrolling, a flyer closes the share clamp(frame time, 0, 1) of its height
// to the left edge's each frame.
TEST_F(VariantsTest, APatrollingFlyerSettlesAtItsLeftEdgesHeightByTheFrameTime) {
  LoadStretch();
  EnemyCore& bat = Of(kFly);
  Vector3 edge = bat.leftEdge->transform()->localPosition();
  bat.leftEdge->transform()->SetLocalPosition({edge.x, edge.y + 1, edge.z});
  const float target = bat.leftEdge->transform()->position().y;
  for (int i = 0; i < 3; ++i) {
    const float before = bat.transform()->position().y;
    Step(1);
    EXPECT_NEAR(bat.transform()->position().y, before + (target - before) * Time::deltaTime, 2e-3f) << i;
  }
}

// The spiderling's death clip destroys its root at once.
TEST_F(VariantsTest, TheMinionsDeathClipDestroysItsRoot) {
  LoadStretch();
  EnemyCore& spider = Of(kMinion);
  Ref<GameObject> root(spider.enemyObject.get());
  spider.DestroyEnemy();
  Step(1);
  EXPECT_FALSE(root);
}

// The older enemy: its cooldown counts once a frame even with its bar up;
// it heals only inside its range; dead, it sets "die" every frame but its
// death clip plays on, never restarted.
TEST_F(VariantsTest, TheOlderEnemyCountsOnceHealsInRangeAndDiesOnce) {
  LoadStretch();
  EnemyCore& e = Of(kOlder);
  e.GetDamage(10, false, {0, 0, 0});
  e.cooldownTimer = 0;
  Step(6);
  EXPECT_NEAR(e.cooldownTimer, 6 * Time::deltaTime, 1e-4f) << "once per frame, bar or not";
  EXPECT_GT(e.currentHp, 20) << "in range: it heals";
  e.currentHp = 20;
  e.transform()->SetLocalPosition({e.rightEdge->transform()->localPosition().x + 0.5f, 0, 0});
  Step(6);
  EXPECT_FLOAT_EQ(e.currentHp, 20) << "out of range: no healing";
  Kill(e);
  Step(3);
  const float t = e.anim->normalizedTime();
  Step(6);
  EXPECT_EQ(e.anim->currentStateName(), "Death");
  EXPECT_GT(e.anim->normalizedTime(), t) << "\"die\" every frame does not restart the clip";
}

// The passive enemy's run: begun by a hit, not lengthened by later ones,
// ended only on a frame without the hero in sight; its time out of range
// adds up over excursions; its collider stays on after death.
TEST_F(VariantsTest, ThePassiveEnemyRunsForItsTimeAndStraysAddUp) {
  LoadStretch();
  EnemyCore& e = Of(kPassive);
  const float run = e.timeToStopMoving;
  e.GetDamage(1, false, {0, 0, 0});
  EXPECT_TRUE(e.isTakingDamage);
  StepSeconds(run / 2);
  e.GetDamage(1, false, {0, 0, 0});
  FaceHero(e);
  GameObject& seen = InSight(e);
  StepSeconds(run / 2 + 0.2f);
  EXPECT_TRUE(e.isTakingDamage) << "past its time, but the hero is in sight";
  EXPECT_LT(e.moveCooldown, 0);
  Destroy(&seen);
  Step(3);
  EXPECT_FALSE(e.isTakingDamage) << "the first frame without the hero in sight ends it";
  EXPECT_FLOAT_EQ(e.moveCooldown, run) << "the next run's length";

  e.currentHp = e.maxHp;
  const float right = e.rightEdge->transform()->localPosition().x;
  e.returnTimer = 0;
  e.transform()->SetLocalPosition({right + 0.5f, 0, 0});
  StepSeconds(1);
  const float away = e.returnTimer;
  EXPECT_GT(away, 0.9f);
  e.transform()->SetLocalPosition({0, 0, 0});
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(e.returnTimer, away) << "back in range: the time is kept";
  Kill(e);
  Step(3);
  EXPECT_TRUE(e.isDead);
  EXPECT_TRUE(e.boxCollider->enabled()) << "the collider stays on";
}

}  // namespace
}  // namespace game::test
