#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, TriggerEnterAndExitReachBothSidesWithTheOther) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Zone", "tag": "Finish", "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 2, "name": "Hero", "tag": "Player", "position": [-2, 0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "ContactRecorder"}]}]})"));
  Get<Rigidbody2D>("Hero")->SetVelocity({10, 0});
  Steps(5);  // x = -1: not yet inside
  EXPECT_EQ(Log(), Lines{});
  Steps(5);  // x = 0
  EXPECT_EQ(Sorted(), (Lines{"Hero: trigger enter Zone (tag Finish)", "Zone: trigger enter Hero (tag Player)"}));
  ContactLog().clear();
  Steps(10);
  EXPECT_EQ(Sorted(), (Lines{"Hero: trigger exit Zone (tag Finish)", "Zone: trigger exit Hero (tag Player)"}));
}

TEST_F(ContactsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider2D", "size": [10, 1]}, {"type": "ContactRecorder"}]},
    {"id": 2, "name": "Hero", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "ContactRecorder"}],
     "children": [{"id": 3, "name": "Feet", "position": [0, -0.5, 0], "components": [
       {"type": "BoxCollider2D", "size": [0.5, 0.2]}, {"type": "ContactRecorder"}]}]}]})"));
  Steps(60);
  EXPECT_EQ(Sorted(), (Lines{"Feet: collision enter Ground (tag Untagged)", "Ground: collision enter Feet (tag Untagged)",
                            "Hero: collision enter Ground (tag Untagged)"}));
  // The relative velocity of the ground seen from the falling hero points up.
  EXPECT_GT(Get<ContactRecorder>("Feet")->lastRelativeVelocity.y, 0);
  EXPECT_LT(Get<ContactRecorder>("Ground")->lastRelativeVelocity.y, 0);
}

TEST_F(ContactsTest, DisablingSendsExitsAndEnablingAnOverlapSendsEnters) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Zone", "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 2, "name": "Hero", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "ContactRecorder"}]}]})"));
  Steps(2);
  ContactLog().clear();

  Get<Collider2D>("Zone")->SetEnabled(false);  // exits go out at once
  EXPECT_EQ(Sorted(), (Lines{"Hero: trigger exit Zone (tag Untagged)", "Zone: trigger exit Hero (tag Untagged)"}));
  ContactLog().clear();
  Get<Collider2D>("Zone")->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(CountLines("Hero: trigger enter Zone (tag Untagged)"), 1);
  ContactLog().clear();

  // A deactivated object hears nothing; the other side hears the exit.
  GameObject* hero = Obj("Hero");
  hero->SetActive(false);
  EXPECT_EQ(Log(), Lines{"Zone: trigger exit Hero (tag Untagged)"});
  ContactLog().clear();
  hero->SetActive(true);
  Steps(1);
  EXPECT_EQ(Log().size(), 2u);
  ContactLog().clear();

  // Destroying it works as deactivating it.
  Destroy(hero);
  Steps(1);
  EXPECT_EQ(Log(), Lines{"Zone: trigger exit Hero (tag Untagged)"});
}

// Both zones are entered in the same step; whichever is told first
// deactivates or destroys the hero, so the other zone's enter is dropped.
TEST_F(ContactsTest, EnterIsDroppedWhenItsObjectWentAwayEarlierInTheDispatch) {
  for (const char* action : {"deactivateOther", "destroyOther"}) {
    SCOPED_TRACE(action);
    ContactLog().clear();
    const std::string recorder = std::string(R"({"type": "ContactRecorder", ")") + action + R"(": true})";
    ASSERT_TRUE(LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "ZoneA", "position": [-0.3, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true}, )" + recorder + R"(]},
      {"id": 2, "name": "ZoneB", "position": [0.3, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true}, )" + recorder + R"(]},
      {"id": 3, "name": "Hero", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.1},
        {"type": "ContactRecorder"}]}]})"));
    Steps(1);
    Obj("Hero")->transform()->SetPosition({0, 0, 0});
    Ref<GameObject> hero(Obj("Hero"));
    Steps(2);
    EXPECT_EQ(CountLines("ZoneA: trigger enter Hero (tag Untagged)") +
                  CountLines("ZoneB: trigger enter Hero (tag Untagged)"),
              1);
    // The hero was told of the one zone whose enter came first, at most.
    EXPECT_LE(CountLines("Hero: trigger enter ZoneA (tag Untagged)") +
                  CountLines("Hero: trigger enter ZoneB (tag Untagged)"),
              1);
    EXPECT_TRUE(!hero || !hero->activeSelf());
  }
}

// Disabling a collider from inside a contact callback is carried out once
// the dispatch is over; its pending enter is dropped.
TEST_F(ContactsTest, ChangesAskedForDuringTheDispatchWaitForItsEnd) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Switch", "position": [-0.3, 0, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactRecorder", "disableTarget": 2}]},
    {"id": 2, "name": "Door", "position": [0.3, 0, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 3, "name": "Hero", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.1}]}]})"));
  Steps(1);
  Obj("Hero")->transform()->SetPosition({0, 0, 0});
  Steps(1);
  bool switchFirst = Log().size() == 1;
  EXPECT_EQ(CountLines("Switch: trigger enter Hero (tag Untagged)"), 1);
  // When the door was told first it heard its enter and now hears the exit.
  EXPECT_EQ(CountLines("Door: trigger exit Hero (tag Untagged)"), switchFirst ? 0 : 1);
  EXPECT_EQ(Physics2D::OverlapCircle({0.4f, 0}, 0.05f), nullptr);
  Steps(2);
  EXPECT_EQ(CountLines("Door: trigger enter Hero (tag Untagged)"), switchFirst ? 0 : 1);
}

class OrderProbeFrozen : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D&) override {
    entered = true;
    velocity = GetComponent<Rigidbody2D>()->velocity();
    y = transform()->position().y;
  }
  bool entered = false;
  Vector2 velocity{1, 1};
  float y = 1;
};

// Moving a body, changing its type and adding a body from inside a contact
// callback wait for the end of the dispatch; the callback still sees the
// world as the step left it.
class Reshaper : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    Rigidbody2D* rb = other.attachedRigidbody();
    rb->SetPosition({5, 5});
    rb->SetBodyType(RigidbodyType2D::Static);
    seen = rb->position();
    GameObject::Find("Crate")->AddComponent<Rigidbody2D>();
  }
  Vector2 seen{-1, -1};
};

TEST_F(ContactsTest, BodyChangesAskedForDuringTheDispatchWaitForItsEnd) {
  TypeRegistry::Instance().Register<Reshaper>("Reshaper");
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Zone", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "Reshaper"}]},
    {"id": 2, "name": "Crate", "position": [-5, 0, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": 3, "name": "Hero", "position": [0, 0.2, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.1}]}]})"));
  Steps(1);
  auto* probe = Get<Reshaper>("Zone");
  EXPECT_NEAR(probe->seen.x, 0, 1e-4f);
  EXPECT_NEAR(probe->seen.y, 0.2f, 0.01f);
  auto* hero = Get<Rigidbody2D>("Hero");
  EXPECT_EQ(hero->position(), Vector2(5, 5));
  EXPECT_EQ(Obj("Hero")->transform()->position(), Vector3(5, 5, 0));
  // The hero is static now and stays; the crate took its new body at the
  // end of the dispatch and falls with it.
  Steps(10);
  EXPECT_EQ(hero->position(), Vector2(5, 5));
  EXPECT_LT(Obj("Crate")->transform()->position().y, -0.1f);
}

// The freeze fix-up comes before the dispatch: a callback sees the frozen
// axis held and its velocity zeroed.
TEST_F(ContactsTest, CallbacksSeeFrozenAxesAlreadyFixedUp) {
  TypeRegistry::Instance().Register<OrderProbeFrozen>("OrderProbeFrozen");
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Zone", "components": [{"type": "BoxCollider2D", "size": [0.1, 4], "isTrigger": true}]},
    {"id": 2, "name": "Probe", "position": [-0.5, 0, 0], "components": [
      {"type": "Rigidbody2D", "constraints": 2}, {"type": "CircleCollider2D", "radius": 0.1},
      {"type": "OrderProbeFrozen"}]}]})"));
  Get<Rigidbody2D>("Probe")->SetVelocity({10, -10});
  Steps(5);
  auto* probe = Get<OrderProbeFrozen>("Probe");
  ASSERT_TRUE(probe->entered);
  EXPECT_EQ(probe->velocity.y, 0);
  EXPECT_EQ(probe->y, 0);
}

// Box2D pairs bodies only when one is dynamic; a kinematic body still
// meets static and kinematic triggers.
TEST_F(ContactsTest, KinematicBodyMeetsStaticAndKinematicTriggers) {
  for (const char* zoneBody : {"", R"({"type": "Rigidbody2D", "bodyType": 1},)"}) {
    SCOPED_TRACE(zoneBody);
    ContactLog().clear();
    ASSERT_TRUE(LoadSceneJson(std::string(R"({"objects": [
      {"id": 1, "name": "Zone", "components": [)") + zoneBody + R"(
        {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactRecorder"}]},
      {"id": 2, "name": "Cam", "position": [-2, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
        {"type": "ContactRecorder"}]}]})"));
    Get<Rigidbody2D>("Cam")->SetVelocity({10, 0});
    Steps(10);
    EXPECT_EQ(Sorted(), (Lines{"Cam: trigger enter Zone (tag Untagged)", "Zone: trigger enter Cam (tag Untagged)"}));
    EXPECT_TRUE(Get<Collider2D>("Cam")->IsTouching(*Get<Collider2D>("Zone")));
    Steps(10);
    EXPECT_EQ(Log().size(), 4u);
    EXPECT_EQ(CountLines("Zone: trigger exit Cam (tag Untagged)"), 1);
    EXPECT_FALSE(Get<Collider2D>("Cam")->IsTouching(*Get<Collider2D>("Zone")));
  }
}

// A body inside a static trigger that turns kinematic and back is still
// inside it: a change of type may send an exit, but always the enter after.
TEST_F(ContactsTest, BodyTypeChangesInsideATriggerEndInside) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Water", "components": [
      {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 2, "name": "Hero", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})"));
  auto* hero = Get<Rigidbody2D>("Hero");
  auto* water = Get<Collider2D>("Water");
  const RigidbodyType2D types[] = {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic,
                                   RigidbodyType2D::Dynamic};
  Steps(2);
  for (RigidbodyType2D type : types) {
    SCOPED_TRACE(static_cast<int>(type));
    hero->SetBodyType(type);
    Steps(3);
    EXPECT_EQ(CountLines("Water: trigger enter Hero (tag Untagged)") - CountLines("Water: trigger exit Hero (tag Untagged)"),
              1);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), "Water: trigger enter Hero (tag Untagged)");
    EXPECT_TRUE(water->IsTouching(*Get<Collider2D>("Hero")));
  }
}

// Order within a fixed step: FixedUpdate, forces, the step, the dispatch,
// then the routines waiting for the fixed step.
class OrderProbe : public Behaviour {
 public:
  static inline std::vector<std::string> order;
  void Start() override { StartRoutine(Wait()); }
  void FixedUpdate() override {
    order.push_back("fixed");
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddForce({0, -2000});
  }
  void OnTriggerEnter2D(Collider2D&) override {
    order.push_back("enter");
    // The force added in this step's FixedUpdate already acted.
    entered = GetComponent<Rigidbody2D>()->velocity().y;
  }
  Routine Wait() {
    for (;;) {
      co_await WaitFixed();
      order.push_back("routine");
    }
  }
  float entered = 0;
};

TEST_F(ContactsTest, FixedStepRunsFixedUpdateThenStepThenDispatchThenRoutines) {
  TypeRegistry::Instance().Register<OrderProbe>("OrderProbe");
  OrderProbe::order.clear();
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Zone", "components": [{"type": "BoxCollider2D", "size": [4, 0.1], "isTrigger": true}]},
    {"id": 2, "name": "Probe", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.1},
      {"type": "OrderProbe"}]}]})"));
  Steps(1);
  EXPECT_EQ(OrderProbe::order, (Lines{"fixed", "enter", "routine"}));
  EXPECT_NEAR(Get<OrderProbe>("Probe")->entered, -2000 * 0.02f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
