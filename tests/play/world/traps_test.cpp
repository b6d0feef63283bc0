// The traps in a small scene with the real hero: the shooter's aim and
// cycle, its zone counting the hero's colliders, the arrows, the trap hit's
// direction and position, the plain hazard, the saw's patrol and the
// one-off effect.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "play/combat/IDirection.h"
#include "play/world/Area_Arrow_Trap.h"
#include "play/world/Arrow_Trap.h"
#include "play/world/Arrow_Trap_Motion.h"
#include "play/world/CelingTrap.h"
#include "play/world/DestroyObjectt.h"
#include "play/world/HpPlayer.h"
#include "play/world/TargetPlayer.h"
#include "play/world/TrapDame.h"
#include "tests/play/DamageRecorder.h"
#include "tests/play/world/WorldTest.h"

namespace game::test {
namespace {

using namespace engine;

// The shooter template placed with its zone's centre at `x` on the floor
// (the zone spans 12 units, 3 high; the shooter sits 6 right of its centre).
std::string Shooter(float x, float y = -2.7f) {
  return R"(,{"template":"Trap_ArrowShooter","id":50,"position":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(,0]})";
}

class TrapTest : public WorldTest {
 protected:
  static Area_Arrow_Trap& Zone() { return *GameObject::Find("Trap_ArrowShooter")->GetComponent<Area_Arrow_Trap>(); }
  static GameObject& ShooterObject() { return *Zone().area_AR; }
  static Arrow_Trap_Motion& Motion() { return *ShooterObject().GetComponent<Arrow_Trap_Motion>(); }
  static std::vector<Arrow_Trap*> Arrows() { return FindObjectsOfType<Arrow_Trap>(); }
};

// The aim follows the hero's side of the zone's x; equal x aims right (-1).
TEST_F(TrapTest, TheShooterAimsAtTheHerosSideAndItsArrowsFlyThatWay) {
  struct Case {
    float zoneX;
    float scale;
  } cases[] = {{-1, 1}, {-4, -1}, {-7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoneX);
    // High above the hero, the zone hears only the calls below.
    StartWorld(Shooter(c.zoneX, 30));
    Collider2D& hero = HeroBox();
    ASSERT_FALSE(ShooterObject().activeSelf());
    Zone().OnTriggerEnter2D(hero);
    EXPECT_TRUE(ShooterObject().activeSelf());
    EXPECT_TRUE(Zone().ActiveAwake);
    EXPECT_EQ(ShooterObject().transform()->localScale(), (Vector3{c.scale, 1, 1}));
    Motion().Shooting();
    ASSERT_EQ(Arrows().size(), 1u);
    Arrow_Trap& arrow = *Arrows()[0];
    EXPECT_EQ(arrow.transform()->position(), (ShooterObject().transform()->position() + Vector3{0, -0.5f, 0}));
    EXPECT_EQ(arrow.transform()->localScale(), (Vector3{c.scale, 1, 1}));
    Step(3);  // past its first 0.02 s
    EXPECT_FLOAT_EQ(arrow.rb->velocity().x, -arrow.speed * c.scale);
  }
}

// Once a cycle runs its aim holds; a hero who leaves in mid-cycle still gets
// that cycle's three arrows, and then the shooter sleeps.
TEST_F(TrapTest, ACycleKeepsItsAimAndFinishesAfterTheHeroLeaves) {
  StartWorld(Shooter(-1, 30));
  Collider2D& hero = HeroBox();
  Zone().OnTriggerEnter2D(hero);
  ASSERT_EQ(ShooterObject().transform()->localScale().x, 1);
  Zone().transform()->SetPosition({-7, 30, 0});
  Zone().OnTriggerEnter2D(hero);  // a second enter while the cycle runs
  EXPECT_EQ(ShooterObject().transform()->localScale().x, 1) << "the running cycle keeps its aim";
  StepSeconds(0.5f);  // the first shot is out
  Zone().OnTriggerExit2D(hero);
  Zone().OnTriggerExit2D(hero);
  EXPECT_FALSE(Zone().ActiveAwake);
  EXPECT_TRUE(ShooterObject().activeSelf()) << "the cycle goes on";
  int shots = static_cast<int>(Arrows().size());
  while (ShooterObject().activeSelf() && Time::time < 10) {
    Step(1);
    shots = std::max(shots, static_cast<int>(Arrows().size()));
  }
  EXPECT_FALSE(ShooterObject().activeSelf()) << "hidden at the cycle's end";
  EXPECT_EQ(shots, 3);
  EXPECT_TRUE(Zone().end) << "the next cycle may aim";
}

// The hero's collider pair switches at every hit; whether the old box's
// leave comes before or after the new box's enter, the hero is still inside
// and the shooter goes on shooting.
TEST_F(TrapTest, TheHerosColliderPairSwitchInsideTheZoneLeavesTheShooterAwake) {
  StartWorld(Shooter(-4));
  Step(3);
  ASSERT_TRUE(Zone().ActiveAwake) << "the hero stands in the zone";
  ASSERT_TRUE(ShooterObject().activeSelf());
  DamageReceiverOfPlayer& receiver = *Hub().damageReceiverOfPlayer;
  Collider2D& before = HeroBox();
  receiver.GetDamage(1, false, {});
  Collider2D& after = HeroBox();
  ASSERT_NE(&before, &after) << "the pair switched";
  // The order the mend is about: the new box's enter, then the old box's leave.
  Zone().OnTriggerEnter2D(after);
  Zone().OnTriggerExit2D(before);
  EXPECT_TRUE(Zone().ActiveAwake);
  // And as the physics reports the switch back at the blink's end.
  StepSeconds(2.5f);
  EXPECT_TRUE(receiver.allowReceiveDamage) << "the blink is over";
  EXPECT_TRUE(Zone().ActiveAwake);
  EXPECT_TRUE(ShooterObject().activeSelf()) << "cycles went on while the hero stayed";
}

// The same switch through a real hit: the shooter's arrow strikes the hero
// inside its zone and inside a goblin's aggro zone, and as the physics
// reports the pair's switch (and the switch back at the blink's end) neither
// zone lets go of the hero.
TEST_F(TrapTest, ARealHitInsideAnAggroZoneLeavesTargetPlayerSetAndTheShooterAwake) {
  // No spawn scheduler in this scene: the goblin stands idle, its zone still
  // counting. A wall behind the hero holds it inside that zone through its knock-backs.
  StartWorld(Shooter(-2) + R"(,{"template":"Enemy_Goblin","id":60,"position":[-6.2,-2.26,0],
    "overrides":{"Body/EnemyController":{"id":11}}},
    {"id":61,"name":"Wall","layer":"Wall","position":[-5.6,-2,0],"components":[{"type":"BoxCollider2D","size":[0.2,3]}]})");
  TargetPlayer& aggro = *FindObjectOfType<TargetPlayer>();
  Step(3);
  ASSERT_TRUE(aggro.targetPlayer) << "the hero stands in the goblin's zone";
  ASSERT_TRUE(Zone().ActiveAwake) << "and in the shooter's";
  Collider2D* box = &HeroBox();
  const float health = HeroHealth();
  int switches = 0;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    Step(1);
    if (&HeroBox() != box) {
      box = &HeroBox();
      ++switches;
    }
    ASSERT_TRUE(aggro.targetPlayer) << "frame " << frame << " at x " << HeroAt().x;
    ASSERT_TRUE(Zone().ActiveAwake) << "frame " << frame;
  }
  EXPECT_LT(HeroHealth(), health) << "an arrow struck";
  EXPECT_GE(switches, 2) << "the pair switched and switched back";
  EXPECT_TRUE(ShooterObject().activeSelf()) << "the shooter goes on shooting";
}

// An arrow hurts the hero and vanishes, vanishes on untagged geometry, flies
// through other tags, and is gone after 4 s whatever it met.
TEST_F(TrapTest, AnArrowHurtsThePlayerStopsAtUntaggedAndPassesOtherTags) {
  StartWorld(Shooter(30));
  const float health = HeroHealth();
  struct Case {
    const char* tag;
    bool receiver;
    bool vanishes;
    float damage;
  } cases[] = {{"Player", true, true, 7}, {"Player", false, true, 0}, {"Untagged", false, true, 0},
               {"Enemy", false, false, 0}, {"Respawn", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.receiver ? " (the hero)" : ""));
    Motion().Shooting();
    Ref<Arrow_Trap> arrow = Arrows().back();
    Collider2D& other = c.receiver ? HeroBox() : *Thing("Other", {40, 20}, c.tag).GetComponent<Collider2D>();
    const float before = HeroHealth();
    arrow->OnTriggerEnter2D(other);
    arrow->OnTriggerEnter2D(other);  // a second touch in the same frame counts for nothing
    Step(1);
    EXPECT_EQ(static_cast<bool>(arrow), !c.vanishes);
    EXPECT_FLOAT_EQ(before - HeroHealth(), c.damage);
    if (arrow) Destroy(arrow->gameObject());
    Step(1);
    Hub().damageReceiverOfPlayer->allowReceiveDamage = true;
  }
  EXPECT_FLOAT_EQ(health - HeroHealth(), 7);

  Motion().Shooting();
  Ref<Arrow_Trap> lone = Arrows().back();
  StepSeconds(3.9f);
  EXPECT_TRUE(lone) << "still flying";
  StepSeconds(0.2f);
  EXPECT_FALSE(lone) << "gone after 4 s";
}

// The hit's direction flag is the trap's own mark; its position the trap's.
TEST_F(TrapTest, ATrapTurnsTheHeroTowardItOnlyWithTheDirectionMark) {
  for (bool mark : {false, true}) {
    SCOPED_TRACE(mark);
    StartWorld();
    GameObject& spikes = Thing("Spikes", {-6, -1.5f}, "Respawn");
    spikes.AddComponent<CelingTrap>()->damage = 11;
    if (mark) spikes.AddComponent<SendDirection>();
    const float before = HeroHealth();
    ASSERT_EQ(Facing(), 1);
    spikes.GetComponent<CelingTrap>()->OnTriggerEnter2D(HeroBox());
    EXPECT_FLOAT_EQ(before - HeroHealth(), 11);
    EXPECT_EQ(Hub().transform()->localScale().x, mark ? -1 : 1) << "turned toward the trap on its left";
  }
}

// A trap touching a "Player" object that has no player receiver deals
// nothing and fails in nothing; the plain hazard takes any receiver.
TEST_F(TrapTest, APlayerWithoutAPlayerReceiverTakesNothingAndThePlainHazardTakesAnyReceiver) {
  StartWorld();
  GameObject& dummy = Thing("Dummy", {20, 20}, "Player");
  Recorder& recorder = *dummy.AddComponent<Recorder>();
  GameObject& trap = Thing("Trap", {20, 20}, "Respawn");
  trap.AddComponent<SendDirection>();
  trap.AddComponent<CelingTrap>()->damage = 11;
  trap.AddComponent<TrapDame>()->damage = 13;
  trap.AddComponent<HpPlayer>();
  Collider2D& touched = *dummy.GetComponent<Collider2D>();
  trap.GetComponent<CelingTrap>()->OnTriggerEnter2D(touched);
  trap.GetComponent<TrapDame>()->OnTriggerEnter2D(touched);
  EXPECT_TRUE(recorder.hits.empty()) << "traps reach only the player's receiver";
  trap.GetComponent<HpPlayer>()->OnTriggerEnter2D(touched);
  ASSERT_EQ(recorder.hits.size(), 1u);
  EXPECT_EQ(recorder.hits[0].damage, 10);
  EXPECT_FALSE(recorder.hits[0].direction);
  EXPECT_EQ(recorder.hits[0].position, (Vector3{}));
  dummy.tag = "Enemy";
  trap.GetComponent<HpPlayer>()->OnTriggerEnter2D(touched);
  EXPECT_EQ(recorder.hits.size(), 1u) << "only \"Player\" objects";
  GameObject& bare = Thing("Bare", {20, 20}, "Player");
  trap.GetComponent<HpPlayer>()->OnTriggerEnter2D(*bare.GetComponent<Collider2D>());  // nothing to hurt
}

// The saw sets its velocity first and turns at a bound after, every 0.05 s;
// hidden it stops, shown again it starts over.
TEST_F(TrapTest, TheSawTurnsAtItsBoundsAfterEachStepAndStopsWhileDisabled) {
  struct Case {
    const char* what;
    float x;
    bool movingLeft;
    float firstVelocity;
    bool turnedLeft;
  } cases[] = {{"beyond MaxX", 5, false, 2, true}, {"at MinX moving left", -3, true, -2, false},
               {"between the bounds", 0, false, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWorld();
    GameObject& saw = Thing("Saw", {c.x, 20}, "Respawn");
    auto* body = saw.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    saw.SetActive(false);
    TrapDame& dame = *saw.AddComponent<TrapDame>();
    dame.Speed = 2;
    dame.MinX = -3;
    dame.MaxX = 3;
    dame.MoveSuriken = c.movingLeft;
    saw.SetActive(true);
    Step(2);
    EXPECT_EQ(body->velocity().x, 0) << "no step before 0.05 s";
    Step(2);
    EXPECT_FLOAT_EQ(body->velocity().x, c.firstVelocity);
    EXPECT_EQ(dame.MoveSuriken, c.turnedLeft);
    dame.SetEnabled(false);
    body->SetVelocity({});
    Step(12);
    EXPECT_EQ(body->velocity().x, 0) << "no step while disabled";
    dame.SetEnabled(true);
    Step(4);
    EXPECT_NE(body->velocity().x, 0) << "stepping again";
  }
}

TEST_F(TrapTest, TheEffectsLastEventDestroysItsObject) {
  StartWorld(R"(,{"template":"Effect_Dust","id":40,"active":false,"position":[0,0,0]})");
  Ref<GameObject> dust = FindObjectOfType<DestroyObjectt>(true)->gameObject();
  ASSERT_TRUE(dust);
  dust->SetActive(true);
  ASSERT_NE(dust->GetComponent<DestroyObjectt>(), nullptr);
  StepSeconds(0.25f);
  EXPECT_TRUE(dust) << "the puff still plays";
  StepSeconds(0.1f);
  EXPECT_FALSE(dust) << "its clip's end destroyed it";
}

}  // namespace
}  // namespace game::test
