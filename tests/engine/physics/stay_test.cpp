// Stay callbacks: each step after the one that began a contact, until it ends.
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class StayCounter : public Behaviour {
 public:
  int enters = 0, triggerStays = 0, collisionStays = 0, staysAtEnter = -1;
  void OnTriggerEnter2D(Collider2D&) override { Enter(); }
  void OnCollisionEnter2D(Collision2D&) override { Enter(); }
  void OnTriggerStay2D(Collider2D& other) override {
    ++triggerStays;
    lastOther = other.name();
  }
  void OnCollisionStay2D(Collision2D& c) override {
    ++collisionStays;
    lastOther = c.collider->name();
    lastSelf = c.otherCollider->name();
  }
  std::string lastOther, lastSelf;

 private:
  void Enter() {
    if (enters++ == 0) staysAtEnter = triggerStays + collisionStays;
  }
};

class StayTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    TypeRegistry::Instance().Register<StayCounter>("StayCounter");
  }
};

TEST_F(StayTest, StayIsCalledEachStepForEachEnteredPairUntilItsExit) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider2D", "size": [10, 1]}, {"type": "StayCounter"}]},
    {"id": 2, "name": "Zone", "position": [0, 2, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "StayCounter"}]},
    {"id": 3, "name": "Hero", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "StayCounter"}],
     "children": [{"id": 4, "name": "Feet", "components": [
       {"type": "CircleCollider2D", "radius": 0.25}]}]}]})"));
  auto* ground = Get<StayCounter>("Ground");
  auto* zone = Get<StayCounter>("Zone");
  auto* hero = Get<StayCounter>("Hero");
  Steps(1);
  EXPECT_EQ(zone->enters, 1);
  EXPECT_EQ(zone->staysAtEnter, 0);  // not in the step that began it
  Steps(5);
  EXPECT_EQ(zone->triggerStays, 5);
  EXPECT_EQ(hero->triggerStays, 5);  // the body's object hears of its child's contacts
  EXPECT_EQ(zone->lastOther, "Feet");
  EXPECT_EQ(hero->lastOther, "Zone");

  // It falls out of the zone and lands on the ground.
  Steps(60);
  const int zoneStays = zone->triggerStays;
  ASSERT_EQ(ground->enters, 1);
  Steps(10);
  EXPECT_EQ(zone->triggerStays, zoneStays);
  EXPECT_EQ(ground->collisionStays, hero->collisionStays);
  EXPECT_GE(ground->collisionStays, 10);
  const int groundStays = ground->collisionStays;
  Steps(10);
  EXPECT_EQ(ground->collisionStays, groundStays + 10);
  EXPECT_EQ(ground->lastOther, "Feet");
  EXPECT_EQ(ground->lastSelf, "Ground");
  EXPECT_EQ(hero->lastSelf, "Feet");

  // Disabled, the feet leave the ground at once: no more stays.
  Get<Collider2D>("Feet")->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(ground->collisionStays, groundStays + 10);
}

// A stay handler may disable the other collider: that pair ends, and the
// other pairs of the step still hear their stay.
TEST_F(StayTest, AStayHandlerMayEndItsOwnPair) {
  struct Closer : public StayCounter {
    void OnTriggerStay2D(Collider2D& other) override {
      StayCounter::OnTriggerStay2D(other);
      other.SetEnabled(false);
    }
  };
  TypeRegistry::Instance().Register<Closer>("Closer");
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Door", "components": [
      {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}, {"type": "Closer"}]},
    {"id": 2, "name": "A", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "StayCounter"}]},
    {"id": 3, "name": "B", "position": [1, 0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "StayCounter"}]}]})"));
  Steps(4);
  EXPECT_EQ(Get<StayCounter>("Door")->triggerStays, 2);
  EXPECT_LE(Get<StayCounter>("A")->triggerStays + Get<StayCounter>("B")->triggerStays, 2);
  EXPECT_FALSE(Get<Collider2D>("A")->enabled());
  EXPECT_FALSE(Get<Collider2D>("B")->enabled());
}

}  // namespace
}  // namespace engine::test
