/*
 * Builds particle systems from small JSON scenes, runs them for a known number of steps or seconds
 * and checks how many particles live and where they are. Make wraps the component fields a test
 * gives in a one-object scene, loads it and returns the component, which the test then steps and
 * queries. Expected counts follow from rate, burst times, lifetime and duration. The quality test
 * also changes the global quality level and content directory, and puts both back at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

class ParticleTest : public RenderFixtureTest {
 protected:
  // A system on its own object; `fields` are authored members of the component.
  ParticleSystem* Make(const std::string& fields, const std::string& placement = R"("position": [0, 0, 0])") {
    // Both strings are pasted into the JSON as they stand: fields follows a comma, so it must hold
    // at least one member and no trailing comma. The fixed seed is there to make random choices
    // repeat from run to run.
    Scene* s = LoadSceneJson(R"({"objects": [{"id": 1, "name": "Fx", )" + placement +
                             R"(, "components": [{"type": "ParticleSystem", "randomSeed": 3, )" + fields + "}]}]}");
    EXPECT_TRUE(s);
    return s ? GameObject::Find("Fx")->GetComponent<ParticleSystem>() : nullptr;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateAndBurstsAndParticlesDieOfAge) {
  ParticleSystem* ps = Make(R"("rateOverTime": 30, "duration": 5, "startLifetime": {"min": 10, "max": 10})");
  Step(60);
  EXPECT_EQ(ps->particleCount(), 30);

  ParticleSystem* b = Make(R"("rateOverTime": 0, "duration": 2, "startLifetime": {"min": 1, "max": 1},
      "bursts": [{"time": 0.5, "count": 3}, {"time": 0, "count": 5}])");
  Step();
  EXPECT_EQ(b->particleCount(), 5);
  // Just past 0.6 seconds both bursts have fired and none has aged out: 5 + 3 = 8. Half a second
  // later, at about 1.1, the burst from 0.5 still has time left.
  StepSeconds(0.6f);
  EXPECT_EQ(b->particleCount(), 8);
  StepSeconds(0.5f);  // the first five are past their second of life
  EXPECT_EQ(b->particleCount(), 3);
}

// The quality level thins the emission as the content's quality.json says.
TEST_F(ParticleTest, TheLowQualityLevelEmitsAsItsLevelSays) {
  const std::string before = Application::ContentDirectory();
  const auto content = std::filesystem::temp_directory_path() / "game-quality-test";
  std::filesystem::create_directories(content);
  std::ofstream(content / "quality.json")
      << R"({"levels": [{"name": "Low", "particleEmission": 0.5, "pointLights": false}, {"name": "High"}]})";
  Application::SetContentDirectory(content.string());
  // Level 0 halves the rate: 30 * 0.5 = 15 in the second that 60 steps make up. Level 1 gives no
  // emission factor and keeps all 30; level 5 is past the end of the two authored levels and must
  // act like level 1 here.
  const struct {
    int level;
    int particles;
  } kRows[] = {{0, 15}, {1, 30}, {5, 30}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.level);
    Application::SetQualityLevel(row.level);
    ParticleSystem* ps = Make(R"("rateOverTime": 30, "duration": 5, "startLifetime": {"min": 10, "max": 10})");
    Step(60);
    EXPECT_EQ(ps->particleCount(), row.particles);
    EXPECT_EQ(QualitySettings::Current().pointLights, row.level != 0);
  }
  Application::SetQualityLevel(0);
  Application::SetContentDirectory(before);
  QualitySettings::Reset();
}

TEST_F(ParticleTest, AuthoredEmissionAboveTheLimitsIsALoadError) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const Case cases[] = {
      {R"("rateOverTime": 1e12)", "Fx.ParticleSystem.rateOverTime: must be 0 to 100000 per second"},
      {R"("rateOverTime": -1)", "Fx.ParticleSystem.rateOverTime: must be 0 to 100000 per second"},
      {R"("maxParticles": 2000000000)", "Fx.ParticleSystem.maxParticles: must be 0 to 100000"},
      {R"("bursts": [{"time": 0, "count": 5}, {"time": 1, "count": 2000000000}])",
       "Fx.ParticleSystem.bursts[1].count: must be 0 to 100000"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row: the first two expect the same message, so a shared log would
    // let the second pass on the first one's error.
    LogCapture log;
    EXPECT_FALSE(LoadSceneJson(std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )") +
                               c.fields + "}]}]}"))
        << c.fields;
    EXPECT_TRUE(log.Contains(c.message)) << c.fields;
  }
}

TEST_F(ParticleTest, ARateSetInPlayEmitsNoMoreThanThereIsRoomFor) {
  ParticleSystem* ps = Make(R"("maxParticles": 50, "duration": 5, "startLifetime": {"min": 10, "max": 10})");
  // Set on the member, the rate does not pass through the limit checked at load. A sixtieth of
  // 1e12 is about 1.7e10, and the count must still end at maxParticles.
  ps->rateOverTime = 1e12f;  // a frame's share is far beyond an int
  Step();
  EXPECT_EQ(ps->particleCount(), 50);
  // Without emptying the system, the 50 particles from before would satisfy the next check
  // whatever an infinite rate does.
  ps->Clear();
  ps->rateOverTime = std::numeric_limits<float>::infinity();
  Step();
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleTest, PlayingAndStoppingFollowEmissionAndLiveParticles) {
  ParticleSystem* ps = Make(R"("rateOverTime": 0, "duration": 0.5, "startLifetime": {"min": 1, "max": 1},
      "bursts": [{"time": 0, "count": 4}])");
  Step();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  // At about 0.62 seconds emission has ended, at 0.5, but the burst from time 0 lives to 1; by
  // about 1.12 both are over.
  StepSeconds(0.6f);
  EXPECT_FALSE(ps->isEmitting()) << "a system that does not loop stops emitting after its duration";
  EXPECT_TRUE(ps->isPlaying()) << "its particles are still alive";
  StepSeconds(0.5f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  Step();
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayWhilePlayingCarriesOn) {
  ParticleSystem* ps = Make(R"("rateOverTime": 0, "looping": true, "duration": 1, "startLifetime": {"min": 5, "max": 5},
      "bursts": [{"time": 0, "count": 2}])");
  // Half a second plus one step stays inside the 1 second loop, so neither a wrapped time nor a
  // second pass of the burst can explain the results.
  StepSeconds(0.5f);
  const float t = ps->time();
  ps->Play();
  Step();
  EXPECT_GT(ps->time(), t) << "Play restarted the running system";
  EXPECT_EQ(ps->particleCount(), 2) << "the burst at time 0 fired again";
}

TEST_F(ParticleTest, ANegativeScaleMirrorsTheEmission) {
  for (auto space : {"0", "1"}) {
    ParticleSystem* ps = Make(std::string(R"("rateOverTime": 0, "direction": 0, "spread": 0, "simulationSpace": )") +
                                  space + R"(, "bursts": [{"time": 0, "count": 1}], "startLifetime": {"min": 5, "max": 5})",
                              R"("position": [2, 0, 0], "scale": [-1, 1, 1])");
    StepSeconds(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Emission points along +x from x = 2, so a scale of -1 must carry the particle below 1.6 in
    // half a second, and a scale of 1 beyond 2.4.
    EXPECT_LT(ps->WorldPosition(ps->particles()[0]).x, 2 - 0.4f) << "space " << space;
    ps->transform()->SetLocalScale({1, 1, 1});
    ps->Clear();
    // Play carries on a system that is already playing, so it must be stopped first for the burst
    // at time 0 to fire again.
    ps->Stop();
    ps->Play();
    StepSeconds(0.5f);
    EXPECT_GT(ps->WorldPosition(ps->particles()[0]).x, 2 + 0.4f) << "space " << space;
  }
}

TEST_F(ParticleTest, SwitchingSpaceKeepsLiveParticlesInPlace) {
  ParticleSystem* ps = Make(R"("rateOverTime": 0, "startSpeed": {"min": 0, "max": 0}, "shapeRadius": 1,
      "bursts": [{"time": 0, "count": 6}], "startLifetime": {"min": 9, "max": 9})");
  Step();
  ps->transform()->SetPosition({3, 1, 0});
  // Zero speed keeps the particles still and a 9 second life keeps all six, so positions can be
  // compared by index.
  std::vector<Vector2> before;
  for (auto& p : ps->particles()) before.push_back(ps->WorldPosition(p));
  ps->SetSimulationSpace(ParticleSimulationSpace::World);
  ps->transform()->SetPosition({-4, 0, 0});  // world particles stay behind
  Step();
  ASSERT_EQ(ps->particleCount(), 6);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[i]).x, before[i].x, 1e-4);
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[i]).y, before[i].y, 1e-4);
  }
  ps->SetSimulationSpace(ParticleSimulationSpace::Local);
  ps->transform()->SetPosition({0, 0, 0});  // local particles come along
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[i]).x, before[i].x + 4, 1e-4);
}

TEST_F(ParticleTest, GravityPullsDownInTheWorldWhateverTheRotation) {
  ParticleSystem* ps = Make(R"("rateOverTime": 0, "startSpeed": {"min": 0, "max": 0}, "gravityModifier": 1,
      "bursts": [{"time": 0, "count": 1}], "startLifetime": {"min": 9, "max": 9})",
                            R"("position": [0, 0, 0], "rotation": 90)");
  Step();
  Vector2 start = ps->WorldPosition(ps->particles()[0]);
  StepSeconds(1);
  Vector2 end = ps->WorldPosition(ps->particles()[0]);
  // From rest, a fall of one second covers 0.5 * 9.81 = 4.9 units. A pull taken in the object's
  // own space would be turned by the 90 degrees into x, which is why x must hold. The 0.2 leaves
  // room for moving in steps.
  EXPECT_NEAR(end.x, start.x, 1e-3);
  EXPECT_NEAR(end.y - start.y, -0.5f * 9.81f, 0.2f);
}

TEST_F(ParticleTest, ChildSystemsPlayAndStopWithTheirParent) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Fx",
      "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 10, "looping": true}],
      "children": [{"id": 2, "name": "Sub",
        "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 10, "looping": true}]}]}]})");
  auto* parent = GameObject::Find("Fx")->GetComponent<ParticleSystem>();
  auto* child = GameObject::Find("Sub")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isEmitting());
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
}

}  // namespace
}  // namespace engine::test
