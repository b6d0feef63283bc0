/*
 * Loads small scenes from JSON, advances them in whole physics steps and compares the bodies with
 * values worked out by hand. Forces gather on a body until the next step uses them up, while
 * impulses and velocity writes show at once. Position goes both ways between body and transform,
 * but not equally fast: a write to the body reaches the transform immediately, a write to the
 * transform reaches the body at the next step. Expected numbers rest on a step of 0.02 s, so a
 * different step length would change nearly all of them.
 */
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class BodiesTest : public PhysicsTest {};

// Box2D's semi-implicit Euler: after n steps of h from rest, v = -g n h and
// the drop is g h^2 n (n + 1) / 2.
TEST_F(BodiesTest, BodyTypesAndGravityScaleUnderGravity) {
  struct Case {
    // A piece of JSON spliced into the Rigidbody2D component, so each row can set several fields.
    const char* body;
    float expectedDropAfterOneSecond;
  };
  const float g = 9.81f, h = 0.02f;
  // With 50 steps this is 9.81 * 0.0004 * 1275, about 5.003. The continuous formula g t^2 / 2
  // would give 4.905, far outside the tolerance of 0.001.
  const float freeFall = g * h * h * 50 * 51 / 2;
  const Case cases[] = {
      {R"("bodyType": 0)", freeFall},
      {R"("bodyType": 0, "gravityScale": 2)", 2 * freeFall},
      {R"("bodyType": 0, "gravityScale": 0)", 0},
      {R"("bodyType": 1)", 0},
      {R"("bodyType": 2)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ASSERT_TRUE(LoadSceneJson(std::string(R"({"objects": [{"id": 1, "name": "Box", "position": [0, 10, 0],
      "components": [{"type": "Rigidbody2D", )") + c.body + R"(}, {"type": "BoxCollider2D"}]}]})"));
    Steps(50);
    EXPECT_NEAR(Obj("Box")->transform()->position().y, 10 - c.expectedDropAfterOneSecond, 1e-3f);
    // After the steps the body and the transform have to agree, whichever of them the type of body
    // lets move.
    EXPECT_NEAR(Get<Rigidbody2D>("Box")->position().y, Obj("Box")->transform()->position().y, 1e-6f);
  }
}

// The frame loop drives steps of 0.02 s: three frames of 1/60 s make two
// and a half steps' time, so two steps; none at time scale 0.
TEST_F(BodiesTest, FrameLoopStepsEveryFiftiethOfASecondAndNotWhenTimeStands) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Box", "position": [0, 10, 0],
    "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})"));
  auto* rb = Get<Rigidbody2D>("Box");
  rb->SetVelocity({1, 0});
  // At time scale 0 the ten frames add no time, so nothing is saved up that could add a step to
  // the count below.
  Time::timeScale = 0;
  Step(10, 1 / 60.0f);
  EXPECT_EQ(rb->position().x, 0);
  Time::timeScale = 1;
  Step(3, 1 / 60.0f);
  // Two steps at speed 1 make 0.04; the remaining 0.01 s is not yet enough for a third.
  EXPECT_NEAR(rb->position().x, 0.04f, 1e-5f);
}

TEST_F(BodiesTest, ForceActsOverOneStepAndImpulseAtOnce) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Rigidbody2D", "mass": 2, "gravityScale": 0}, {"type": "BoxCollider2D"}]},
    {"id": 2, "name": "B", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody2D", "mass": 2, "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})"));
  // B stands 5 above A, so the unit boxes do not touch and no contact disturbs the velocities.
  auto* a = Get<Rigidbody2D>("A");
  auto* b = Get<Rigidbody2D>("B");
  // Two calls add up to 20 rather than the second replacing the first, and the velocity stays 0
  // until a step runs.
  a->AddForce({10, 0});
  a->AddForce({10, 0});
  EXPECT_EQ(a->totalForce(), Vector2(20, 0));
  EXPECT_EQ(a->velocity(), Vector2(0, 0));
  b->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(b->velocity().x, 5, 1e-5f);  // impulse / mass, before any step
  b->SetVelocityY(3);                        // one axis leaves the other as it was
  EXPECT_NEAR(b->velocity().x, 5, 1e-5f);
  EXPECT_EQ(b->velocity().y, 3);
  b->SetVelocityX(4);
  EXPECT_EQ(b->velocity(), Vector2(4, 3));

  Steps(1);
  EXPECT_NEAR(a->velocity().x, 20 / 2.0f * 0.02f, 1e-5f);  // F / m over one step
  // The step empties the total, which is why the second step below leaves the speed at 0.2.
  EXPECT_EQ(a->totalForce(), Vector2(0, 0));
  Steps(1);
  EXPECT_NEAR(a->velocity().x, 0.2f, 1e-5f);  // the force is not applied again
}

TEST_F(BodiesTest, AccumulatedForceCanBeClearedWholeOrVertically) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})"));
  auto* a = Get<Rigidbody2D>("A");
  a->AddForce({50, 50});
  // Writing the total back with y at 0 drops only the vertical part. The 50 left in x gives 50 *
  // 0.02 = 1 at the default mass of 1.
  a->SetTotalForce({a->totalForce().x, 0});
  Steps(1);
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-5f);
  EXPECT_EQ(a->velocity().y, 0);
  a->AddForce({50, 50});
  a->AddTorque(3);
  // Force and torque are separate totals and each needs its own clearing; with both at 0 the step
  // keeps the speed of 1 and starts no spin.
  a->SetTotalForce({});
  a->SetTotalTorque(0);
  Steps(1);
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-5f);
  EXPECT_EQ(a->angularVelocity(), 0);
}

TEST_F(BodiesTest, BodyAddedAtRunTimeTakesOverTheStaticCollider) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Cam", "components": [{"type": "BoxCollider2D"}]}]})"));
  // Without a Rigidbody2D the collider belongs to no body component, yet queries still find it.
  Steps(5);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), Obj("Cam")->GetComponent<Collider2D>());
  EXPECT_EQ(Obj("Cam")->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);

  auto* rb = Obj("Cam")->AddComponent<Rigidbody2D>();
  // Kinematic keeps gravity out of the sum, so the ten steps at speed 5 move it by 5 * 10 * 0.02 =
  // 1.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  rb->SetFreezeRotation(true);
  rb->SetVelocity({0, 5});
  Steps(10);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-4f);
  EXPECT_EQ(Obj("Cam")->GetComponent<Collider2D>()->attachedRigidbody(), rb);
  // The box now spans y from 0.5 to 1.5, out of reach of a probe of radius 0.1 at the origin. A
  // hit here would mean the old static shape had stayed behind.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({0, 1}, 0.1f), nullptr);
}

TEST_F(BodiesTest, AuthoredMassSetsTheResponseToForce) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Heavy", "components": [{"type": "Rigidbody2D", "mass": 4, "gravityScale": 0},
                                              {"type": "BoxCollider2D", "size": [3, 3]}]}]})"));
  auto* rb = Get<Rigidbody2D>("Heavy");
  rb->AddForce({8, 0});
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 8 / 4.0f * 0.02f, 1e-5f);  // the shape's area does not matter
  rb->SetMass(1);
  rb->AddForce({8, 0});
  Steps(1);
  // The first push left 0.04; at mass 1 the same force adds 0.16, which makes 0.2.
  EXPECT_NEAR(rb->velocity().x, 0.04f + 8 * 0.02f, 1e-5f);
}

TEST_F(BodiesTest, PositionWrittenToTheBodyMovesItsObject) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})"));
  Steps(1);
  auto* rb = Get<Rigidbody2D>("A");
  rb->SetPosition({3, 4});
  EXPECT_EQ(rb->position(), Vector2(3, 4));
  EXPECT_EQ(Obj("A")->transform()->position(), Vector3(3, 4, 0));
  // The other direction needs a step: the body takes over the transform's position when the next
  // one runs.
  Obj("A")->transform()->SetPosition({-2, 1, 0});
  Steps(1);
  EXPECT_EQ(rb->position(), Vector2(-2, 1));
}

// A body kept across loads lives in the active scene's world: it stands on
// the ground of the scene it was kept in, and after a load on the new
// scene's ground, carrying on with the velocity it had.
TEST_F(BodiesTest, AKeptBodyJoinsTheActiveScenesWorld) {
  // The ground's top is at y = 0, so a unit box at rest on it has its centre at 0.5. Only the
  // ground records contacts, which gives one line per landing.
  constexpr const char* kLevel = R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider2D", "size": [40, 1]}, {"type": "ContactRecorder"}]}]})";
  ASSERT_TRUE(LoadSceneJson(kLevel, "First"));
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->SetPosition({0, 0.5f, 0});
  hero->AddComponent<Rigidbody2D>();
  hero->AddComponent<BoxCollider2D>();
  GameObject* drone = GameObject::Create("Drone");
  drone->transform()->SetPosition({0, 5, 0});
  drone->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  drone->AddComponent<CircleCollider2D>();
  DontDestroyOnLoad(hero);
  DontDestroyOnLoad(drone);
  Steps(30);
  EXPECT_NEAR(hero->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(CountLines("Ground: collision enter Hero (tag Untagged)"), 1);

  // Set just before the load with no step between, so all 30 steps of travel, 2 * 30 * 0.02 = 1.2,
  // happen in the second scene.
  drone->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
  ASSERT_TRUE(LoadSceneJson(kLevel, "Second"));
  Steps(30);
  EXPECT_NEAR(hero->transform()->position().y, 0.5f, 0.02f);
  // The log is not cleared by the load, so the count goes from 1 to 2.
  EXPECT_EQ(CountLines("Ground: collision enter Hero (tag Untagged)"), 2);  // the new scene's ground
  EXPECT_NEAR(drone->GetComponent<Rigidbody2D>()->velocity().x, 2, 1e-4f);
  EXPECT_NEAR(drone->transform()->position().x, 2 * 30 * 0.02f, 1e-3f);
  // The object belongs to the persistent scene even though its body is simulated along with the
  // active scene's ground.
  EXPECT_EQ(hero->scene(), &SceneManager::Persistent());
}

}  // namespace
}  // namespace engine::test
