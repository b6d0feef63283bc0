/*
 * Checks how an orthographic camera maps points between world, screen and frame, which depths it
 * draws, and how a CameraBrain moves it after a virtual camera. The mapping tests set the camera's
 * pose directly and never step the engine. The rig tests change a virtual camera, call Step and
 * then read the real camera, because the pose is carried over during a frame. Shake is compared
 * with game time, which advances by 1/60 second a step.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// The headless frame is the run's 1280 x 720.
class CameraTest : public RenderFixtureTest {
 protected:
  // The scene has a brain but no virtual camera, so the pose and size set here are the ones the
  // tests measure. The size is half the visible height: 5 shows 10 units over 720 pixels.
  Camera* MakeCamera(Vector3 at, float size) {
    LoadSceneJson(R"({"objects": [{"id": 1, "name": "Main", "tag": "MainCamera",
        "components": [{"type": "Camera"}, {"type": "CameraBrain"}]}]})");
    Camera* cam = GameObject::Find("Main")->GetComponent<Camera>();
    cam->transform()->SetPosition(at);
    cam->orthographicSize = size;
    return cam;
  }
};

struct ScreenCase {
  Vector3 world;
  Vector3 screen;
};

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
  Camera* cam = MakeCamera({2, 1, -10}, 5);
  ASSERT_EQ(Camera::main(), cam);
  // Half the height times the aspect ratio: 5 * 1280 / 720 is about 8.89 units from the centre to
  // the side edge.
  const float halfWidth = 5 * 1280.0f / 720.0f;
  const ScreenCase cases[] = {
      {{2, 1, 0}, {640, 360, 10}},                         // the centre
      {{2 - halfWidth, 1 - 5, 0}, {0, 0, 10}},             // bottom-left corner
      {{2 + halfWidth, 1 + 5, 3}, {1280, 720, 13}},        // top-right corner, farther away
      {{3, 1.5f, 0}, {640 + 72, 360 + 36, 10}},            // 72 pixels per unit
  };
  for (const auto& c : cases) {
    // Screen z is the distance from the camera, not the world z: a point at z 3 seen from z -10
    // gives 13. That distance is what lets ScreenToWorldPoint recover the world z.
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    Vector3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    EXPECT_NEAR(w.z, c.world.z, 1e-4);
  }
  // Frame points run downward from the top-left corner.
  Vector2 f = cam->WorldToFramePoint({2 - halfWidth, 1 + 5, 0});
  EXPECT_NEAR(f.x, 0, 1e-3);
  EXPECT_NEAR(f.y, 0, 1e-3);
}

TEST_F(CameraTest, ClipPlanesBoundWhatIsDrawn) {
  Camera* cam = MakeCamera({0, 0, -10}, 5);
  cam->farClipPlane = 20;
  EXPECT_TRUE(cam->InClipRange(0));
  EXPECT_TRUE(cam->InClipRange(10));
  EXPECT_FALSE(cam->InClipRange(10.5f));
  EXPECT_FALSE(cam->InClipRange(-10));  // behind the near plane
}

class CameraRigTest : public CameraTest {
 protected:
  VirtualCamera* vcam = nullptr;
  Camera* cam = nullptr;
  void SetUp() override {
    CameraTest::SetUp();
    // The amplitude gain is left out here, and the pose tests compare exactly, so they depend on a
    // default that does not shake. Tests about shaking set the gain themselves.
    LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"id": 2, "name": "Virtual", "position": [0, 0, -10],
         "components": [{"type": "VirtualCamera", "orthographicSize": 6, "noise": {"frequencyGain": 2, "seed": 5}}]}
      ]})");
    cam = GameObject::Find("Main")->GetComponent<Camera>();
    vcam = GameObject::Find("Virtual")->GetComponent<VirtualCamera>();
  }
};

TEST_F(CameraRigTest, TheCameraTakesTheVirtualCamerasPoseEveryFrame) {
  for (float x : {1.0f, 4.5f, -3.25f}) {
    vcam->transform()->SetPosition({x, x / 2, -10});
    Step();
    EXPECT_EQ(cam->transform()->localPosition(), (Vector3{x, x / 2, -10}));
  }
  // The size comes from the virtual camera's 6 in the scene, so the brain carries over the lens as
  // well as the position.
  EXPECT_EQ(cam->orthographicSize, 6);
}

TEST_F(CameraRigTest, NoiseShakesWithinItsGainAndStopsAtZero) {
  vcam->transform()->SetPosition({3, 2, -10});
  vcam->noise.amplitudeGain = 0.5f;
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    Vector3 off = cam->transform()->position() - Vector3{3, 2, -10};
    EXPECT_LE(std::fabs(off.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(off.y), 0.5f + 1e-5f);
    EXPECT_EQ(off.z, 0);
    // Keeps the strongest shake of the 60 frames. The upper bounds alone would also pass if the
    // noise were stuck at zero.
    largest = std::max(largest, std::fabs(off.x) + std::fabs(off.y));
  }
  EXPECT_GT(largest, 0.1f) << "a gain of 0.5 barely moved the camera";
  vcam->noise.amplitudeGain = 0;
  Step();
  EXPECT_EQ(cam->transform()->position(), (Vector3{3, 2, -10}));
}

TEST_F(CameraRigTest, TheShakeIsAFunctionOfSeedAndGameTime) {
  vcam->noise.amplitudeGain = 1;
  for (int k = 1; k <= 20; ++k) {
    Step();
    // After k steps the game time is k / 60 seconds. The virtual camera stands at x 0 and y 0, so
    // the camera's position is the offset itself.
    Vector2 expected = vcam->NoiseOffset(k / 60.0);
    EXPECT_NEAR(cam->transform()->position().x, expected.x, 1e-4) << "frame " << k;
    EXPECT_NEAR(cam->transform()->position().y, expected.y, 1e-4) << "frame " << k;
  }
  EXPECT_EQ(vcam->NoiseOffset(0.3), vcam->NoiseOffset(0.3));
  // Takes over all noise settings but the seed, so a different offset at the same time can only
  // come from the seed.
  VirtualCamera other;
  other.noise = vcam->noise;
  other.noise.seed = 6;
  EXPECT_NE(other.NoiseOffset(0.3), vcam->NoiseOffset(0.3));
}

TEST_F(CameraRigTest, APausedGameHoldsTheShakeStill) {
  vcam->noise.amplitudeGain = 1;
  Step(3);
  Time::timeScale = 0;
  Vector3 held = cam->transform()->position();
  Step(5);
  EXPECT_EQ(cam->transform()->position(), held);
  // The time scale is static and not part of the rig, so the test sets it back itself.
  Time::timeScale = 1;
}

TEST_F(CameraRigTest, TheHighestPriorityVirtualCameraLeads) {
  GameObject* go = GameObject::Create("Other");
  auto* second = go->AddComponent<VirtualCamera>();
  second->priority = 20;
  go->transform()->SetPosition({7, 7, -10});
  Step();
  EXPECT_EQ(cam->transform()->position(), (Vector3{7, 7, -10}));
  // Disabling the leader hands the camera back to the scene's virtual camera at the origin on the
  // next step.
  second->SetEnabled(false);
  Step();
  EXPECT_EQ(cam->transform()->position(), (Vector3{0, 0, -10}));
}

}  // namespace
}  // namespace engine::test
