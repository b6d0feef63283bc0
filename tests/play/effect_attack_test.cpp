// The slash that trails the hero's strokes, as the effect service of every
// gameplay scene holds it: its ramp rises by the physics steps and drives
// the material's "_Speed", the slash hides in the step the ramp is full,
// and the service's restart (by message) starts the ramp again from 0. A
// camera under the effect draws to a depth of 20.
#include <gtest/gtest.h>

#include <cmath>

#include "core/services/EffectManager.h"
#include "engine/render/Camera.h"
#include "play/world/EffectAttack.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

const char* const kScene = R"({"objects":[
  {"template":"EffectManager","id":4},
  {"id":6,"name":"Lens","components":[{"type":"EffectAttack","m_Material":"Sweep","speed":2}],
   "children":[{"id":7,"name":"Eye","components":[{"type":"Camera"}]}]}]})";

class EffectAttackTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    LoadSceneJson(kScene, "Level");
    Step(1);
    effects = EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(effects->attackEffect.get(), nullptr) << "the service holds the slash";
    slash = effects->attackEffect->GetComponent<EffectAttack>();
    ASSERT_NE(slash, nullptr);
  }
  float Shown() const { return slash->m_Material->GetFloat("_Speed", -1); }

  EffectManager* effects = nullptr;
  EffectAttack* slash = nullptr;
};

TEST_F(EffectAttackTest, TheRampRisesByThePhysicsStepsAndHidesTheSlashInTheStepItIsFull) {
  EXPECT_FALSE(effects->attackEffect->activeSelf()) << "authored hidden";
  ASSERT_EQ(slash->m_Material->shader, ShaderKind::Sweep);
  slash->thresHold = 0.5f;  // a ramp left over from an earlier stroke
  effects->SpawnObjectEffect({3, 1, 0});
  EXPECT_EQ(slash->thresHold, 0) << "the service's message restarted the ramp";
  EXPECT_TRUE(effects->attackEffect->activeSelf());
  EXPECT_EQ(effects->attackEffect->transform()->position(), (Vector3{3, 1, 0}));

  const float perStep = Time::fixedDeltaTime * slash->speed;
  int steps = 0;
  while (effects->attackEffect->activeSelf()) {
    const float before = slash->thresHold;
    Step(1);
    ASSERT_LT(Time::frameCount, 600) << "the slash never hid";
    if (slash->thresHold == before) continue;  // a frame without a physics step
    ++steps;
    EXPECT_NEAR(slash->thresHold, steps * perStep, 1e-5f);
    EXPECT_FLOAT_EQ(Shown(), slash->thresHold) << "the material follows the ramp";
    EXPECT_EQ(effects->attackEffect->activeSelf(), slash->thresHold < 1) << "step " << steps;
  }
  EXPECT_EQ(steps, static_cast<int>(std::ceil(1 / perStep - 1e-4f)));

  // Hidden, it stays still until the next stroke restarts it from 0.
  const float left = slash->thresHold;
  Step(10);
  EXPECT_EQ(slash->thresHold, left);
  effects->SpawnObjectEffect({-2, 0, 0});
  EXPECT_EQ(slash->thresHold, 0);
  Step(3);
  EXPECT_GT(slash->thresHold, 0);
  EXPECT_LT(slash->thresHold, 1);
  EXPECT_TRUE(effects->attackEffect->activeSelf());
}

TEST_F(EffectAttackTest, ACameraUnderTheEffectDrawsToADepthOfTwenty) {
  EXPECT_EQ(GameObject::Find("Eye")->GetComponent<Camera>()->farClipPlane, EffectAttack::kFarClipPlane);
}

}  // namespace
}  // namespace game::test
