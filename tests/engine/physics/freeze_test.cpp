/*
 * Checks that position and rotation constraints act when physics steps, not when a velocity is
 * written. Each test loads one body with a box at (0, 5), sets constraints, writes a velocity,
 * spin or torque, runs Steps and reads the result. Order matters: the constraints in force when
 * the step runs decide whether the written motion counts or is zeroed.
 */
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class FreezeTest : public PhysicsTest {
 protected:
  // Uses EXPECT_TRUE because gtest's ASSERT macros can't be used in a function that returns a
  // value.
  Rigidbody2D* LoadBody() {
    EXPECT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Hero", "position": [0, 5, 0],
      "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})"));
    return Get<Rigidbody2D>("Hero");
  }
};

TEST_F(FreezeTest, FrozenAxesAreHeldAndZeroedAtTheStep) {
  struct Case {
    int constraints;
    bool xMoves, yMoves;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, true, true},
      {RigidbodyConstraints2D::FreezePositionX, false, true},
      {RigidbodyConstraints2D::FreezePositionY, true, false},
      {RigidbodyConstraints2D::FreezeAll, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraints);
    // Loading again for each case puts the body back at (0, 5), which the position checks compare
    // against.
    Rigidbody2D* rb = LoadBody();
    rb->SetConstraints(c.constraints);
    rb->SetVelocity({3, 1});
    EXPECT_EQ(rb->velocity(), Vector2(3, 1));  // writing is not blocked
    Steps(5);
    Vector3 p = Obj("Hero")->transform()->position();
    EXPECT_EQ(p.x != 0, c.xMoves);
    EXPECT_EQ(p.y != 5, c.yMoves);
    if (!c.xMoves) {
      EXPECT_EQ(rb->velocity().x, 0);
    }
    if (!c.yMoves) {
      EXPECT_EQ(rb->velocity().y, 0);
    }
  }
}

// A jump written while frozen moves the body when the freeze is lifted
// before the next step.
TEST_F(FreezeTest, VelocityWrittenWhileFrozenCountsOnceTheFreezeIsLifted) {
  Rigidbody2D* rb = LoadBody();
  rb->SetGravityScale(0);
  rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
  Steps(1);
  rb->SetVelocity({0, 10});
  // FreezeRotation releases both position axes before the step, so the stored velocity acts: 10
  // units per second for 0.02 s is 0.2, from 5 to 5.2.
  rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  Steps(1);
  EXPECT_NEAR(Obj("Hero")->transform()->position().y, 5.2f, 1e-5f);

  rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
  rb->SetVelocity({0, 10});
  Steps(1);
  EXPECT_NEAR(Obj("Hero")->transform()->position().y, 5.2f, 1e-5f);
  EXPECT_EQ(rb->velocity(), Vector2(0, 0));
}

TEST_F(FreezeTest, FrozenRotationIgnoresTorque) {
  Rigidbody2D* rb = LoadBody();
  rb->SetGravityScale(0);
  rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  rb->AddTorque(100);
  Steps(3);
  EXPECT_EQ(rb->rotation(), 0);
  rb->SetConstraints(RigidbodyConstraints2D::None);
  rb->AddTorque(100);
  Steps(3);
  EXPECT_NE(rb->rotation(), 0);
  EXPECT_NEAR(Obj("Hero")->transform()->eulerAngles().z, rb->rotation(), 1e-3f);
}

// Rotation follows the same rule as the axes: a spin written while it is
// frozen is stopped at the step, and counts if the freeze is lifted first.
TEST_F(FreezeTest, SpinWrittenWhileRotationIsFrozenFollowsTheStepRule) {
  Rigidbody2D* rb = LoadBody();
  rb->SetGravityScale(0);
  rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  rb->SetAngularVelocity(90);
  EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);  // writing is not blocked
  Steps(2);
  EXPECT_EQ(rb->rotation(), 0);
  EXPECT_EQ(rb->angularVelocity(), 0);

  // The freeze is lifted before the step, so 90 degrees per second for 0.02 s turns the body by
  // 1.8 degrees.
  rb->SetAngularVelocity(90);
  rb->SetConstraints(RigidbodyConstraints2D::None);
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 1.8f, 1e-3f);

  // Freezing stops the spin but keeps the angle already reached: 1.8, not 0.
  rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  rb->SetAngularVelocity(90);
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 1.8f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
