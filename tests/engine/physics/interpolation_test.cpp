#include "engine/runtime/Time.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

// Writes down where its object stands in Update (game logic) and in
// LateUpdate (after the animation phase, what is drawn).
class PoseProbe : public Behaviour {
 public:
  float updateX = 0, bodyX = 0, drawnX = 0;
  double drawnTime = 0;
  float teleportAt = -1;  // moves its object to x = 5 in the Update of this time
  void Update() override {
    updateX = transform()->position().x;
    bodyX = GetComponent<Rigidbody2D>()->position().x;
    if (teleportAt >= 0 && Time::time >= teleportAt) {
      transform()->SetPosition({5, 0, 0});
      teleportAt = -1;
    }
  }
  void LateUpdate() override {
    drawnX = transform()->position().x;
    drawnTime = Time::time;
  }
};

class InterpolationTest : public PhysicsTest {
 protected:
  PoseProbe* Load(int interpolation) {
    TypeRegistry::Instance().Register<PoseProbe>("PoseProbe");
    EXPECT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Ship", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "interpolation": )" + std::to_string(interpolation) + R"(},
      {"type": "BoxCollider2D"}, {"type": "PoseProbe"}]}]})"));
    Get<Rigidbody2D>("Ship")->SetVelocity({1, 0});
    return Get<PoseProbe>("Ship");
  }
};

// Moving at 1 unit per second, the drawn pose lags the clock by one step;
// game code always sees the physics pose.
TEST_F(InterpolationTest, DrawnPoseIsBlendedAndGameCodeSeesThePhysicsPose) {
  PoseProbe* probe = Load(1);
  Step(2);
  for (int frame = 0; frame < 30; ++frame) {
    Step(1);
    SCOPED_TRACE(frame);
    EXPECT_EQ(probe->updateX, probe->bodyX);
    EXPECT_NEAR(probe->drawnX, static_cast<float>(probe->drawnTime) - 0.02f, 1e-4f);
    EXPECT_LE(probe->drawnX, Get<Rigidbody2D>("Ship")->position().x);
  }
}

TEST_F(InterpolationTest, WithoutInterpolationTheDrawnPoseIsThePhysicsPose) {
  PoseProbe* probe = Load(0);
  for (int frame = 0; frame < 10; ++frame) {
    Step(1);
    EXPECT_EQ(probe->drawnX, Get<Rigidbody2D>("Ship")->position().x);
  }
}

TEST_F(InterpolationTest, MovingTheTransformPutsTheBodyThere) {
  PoseProbe* probe = Load(1);
  Step(5);
  probe->teleportAt = static_cast<float>(Time::time);
  Step(1);
  EXPECT_EQ(probe->drawnX, 5);  // nothing drawn in between
  Step(6);
  EXPECT_NEAR(Get<Rigidbody2D>("Ship")->position().x, 5 + 0.02f * 5, 0.025f);
  EXPECT_GT(probe->drawnX, 5);
}

}  // namespace
}  // namespace engine::test
