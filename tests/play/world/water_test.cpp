// The water surface: its spring points made from the spline, the spring
// step with its spreading pass, the splash rule, the flattening when hidden,
// the editor's layout step and the load errors of a water.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Random.h"
#include "play/world/WaterController.h"
#include "tests/play/world/WorldTest.h"

namespace game::test {
namespace {

using namespace engine;

// A closed spline: bottom left, top left, `surface` points, top right, bottom right.
std::string SplineJson(int surface) {
  std::string points = R"({"position":[0,0,0]},{"position":[0,1,0]})";
  for (int i = 1; i <= surface; ++i) points += R"(,{"position":[)" + std::to_string(i) + ",1,0]}";
  points += R"(,{"position":[)" + std::to_string(surface + 1) + R"(,1,0]},{"position":[)" +
            std::to_string(surface + 1) + ",0,0]}";
  return R"({"isOpenEnded":false,"points":[)" + points + "]}";
}

std::string Pool(int surface, const std::string& settings = "") {
  return R"(,{"id":60,"name":"Pool","position":[20,10,0],"components":[
    {"type":"SpriteShapeController","spline":)" + SplineJson(surface) + R"(},
    {"type":"WaterController","spriteShapeController":60,"point":"Water_Point","wave":61,
     "limitVelocityTriggerEnter":0.2,"limitVelocityTriggerExit":0.1,"divide":10)" + settings + R"(}],
    "children":[{"id":61,"name":"Wave"}]})";
}

class WaterTest : public WorldTest {
 protected:
  // Found once per scene, so a hidden pool is still in reach.
  static WaterController& Water() { return *FindObjectOfType<WaterController>(true); }
  static engine::Spline& Line() { return Water().spriteShapeController->spline; }
  static WaterSpring& Point(int i) { return *Water().waterSprings[static_cast<size_t>(i)]; }
  static float LocalY(int i) { return Point(i).transform()->localPosition().y; }
  // A "Player" body moving at `v`, away from everything else.
  static Collider2D& Toucher(Vector2 v, bool body = true, const char* tag = "Player") {
    GameObject& thing = Thing("Toucher", {-30, 30}, tag);
    if (body) {
      auto* rb = thing.AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetVelocity(v);
    }
    return *thing.GetComponent<Collider2D>();
  }
};

TEST_F(WaterTest, EverySplinePointButTheTwoAtEachEndBecomesASpring) {
  for (int surface : {0, 1, 5}) {
    SCOPED_TRACE(surface);
    StartWorld(Pool(surface));
    const int springs = surface;  // points 0, 1 and the last two stay put
    ASSERT_EQ(Line().GetPointCount(), surface + 4);
    ASSERT_EQ(static_cast<int>(Water().waterSprings.size()), springs);
    for (int k = 0; k < springs; ++k) {
      EXPECT_EQ(Point(k).index, k + 2);
      EXPECT_EQ(Point(k).transform()->parent()->gameObject()->name, "Wave");
      EXPECT_EQ(Point(k).transform()->localPosition(), Line().GetPosition(k + 2));
      EXPECT_EQ(Point(k).heightDefault, 1);
      EXPECT_EQ(Point(k).velocity, 0);
      EXPECT_FLOAT_EQ(Point(k).divide, 10);
    }
  }
}

TEST_F(WaterTest, AStillSurfaceStaysStill) {
  StartWorld(Pool(6));
  StepSeconds(1);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(LocalY(k), 1);
    EXPECT_EQ(Point(k).velocity, 0);
    EXPECT_EQ(Line().GetPosition(k + 2).y, 1);
  }
}

// One step by hand: each spring in order, its spline point after it, then
// one spreading pass on the heights the springs recorded.
TEST_F(WaterTest, AStepSpringsEachPointThenSpreadsOnTheRecordedHeights) {
  StartWorld(Pool(3));
  Point(1).velocity = 0.5f;
  Point(1).transform()->SetLocalPosition({2, 1.2f, 0});
  Water().Execute();
  const float f = -0.3f * 0.2f - 0.5f * 0.09f;
  EXPECT_FLOAT_EQ(Point(1).force, f);
  EXPECT_FLOAT_EQ(Point(1).height, 1.2f);
  EXPECT_FLOAT_EQ(LocalY(1), 1.2f + 0.5f + f);
  EXPECT_FLOAT_EQ(Line().GetPosition(3).y, 1.2f + 0.5f + f) << "its spline point follows";
  // Spread on the heights before the move: the neighbours feel 0.2 each, the middle point its own pass.
  EXPECT_FLOAT_EQ(Point(0).velocity, 0.018f * 0.2f);
  EXPECT_FLOAT_EQ(Point(2).velocity, 0.018f * 0.2f);
  EXPECT_FLOAT_EQ(Point(1).velocity, 0.5f + f + 2 * 0.018f * -0.2f);
  EXPECT_EQ(LocalY(0), 1) << "only velocities change in the spread";
}

// Many steps of a moving surface agree to the bit with the rule as written:
// every spring in order, then one spreading pass on the recorded heights.
TEST_F(WaterTest, StepsMatchTheSpringsThenTheSpreadExactly) {
  constexpr int kPoints = 9;
  StartWorld(Pool(kPoints));
  Random::InitState(3);
  std::vector<float> y(kPoints), v(kPoints), h(kPoints);
  for (int k = 0; k < kPoints; ++k) {
    y[k] = 1 + Random::Range(-0.3f, 0.3f);
    v[k] = Random::Range(-0.1f, 0.1f);
    Point(k).transform()->SetLocalPosition({static_cast<float>(k + 1), y[k], 0});
    Point(k).velocity = v[k];
  }
  for (int step = 0; step < 50; ++step) {
    for (int k = 0; k < kPoints; ++k) {
      const float f = -0.3f * (y[k] - 1) - v[k] * 0.09f;
      v[k] += f;
      h[k] = y[k];
      y[k] += v[k];
    }
    for (int k = 0; k < kPoints; ++k) {
      if (k > 0) v[k - 1] += 0.018f * (h[k] - h[k - 1]);
      if (k < kPoints - 1) v[k + 1] += 0.018f * (h[k] - h[k + 1]);
    }
    Water().Execute();
    for (int k = 0; k < kPoints; ++k) {
      ASSERT_EQ(LocalY(k), y[k]) << "step " << step << " point " << k;
      ASSERT_EQ(Point(k).velocity, v[k]) << "step " << step << " point " << k;
      ASSERT_EQ(Point(k).height, h[k]) << "step " << step << " point " << k;
      ASSERT_EQ(Line().GetPosition(k + 2).y, y[k]) << "step " << step << " point " << k;
    }
  }
}

TEST_F(WaterTest, ASinglePointsSpreadChangesNothing) {
  StartWorld(Pool(1));
  Point(0).velocity = 0.1f;
  const float force = -0.1f * 0.09f;
  Water().Execute();
  EXPECT_FLOAT_EQ(Point(0).velocity, 0.1f + force);
}

// A destroyed point counts as none: the step goes on over the others, and
// nothing spreads across the gap it leaves.
TEST_F(WaterTest, ADestroyedPointCountsAsNone) {
  StartWorld(Pool(3));
  Destroy(Point(1).gameObject());
  Step(1);
  ASSERT_FALSE(Water().waterSprings[1]);
  WaterSpring& left = Point(0);
  WaterSpring& right = Point(2);
  left.transform()->SetLocalPosition({1, 1.2f, 0});
  Water().Execute();
  EXPECT_FLOAT_EQ(left.velocity, -0.3f * 0.2f) << "its own spring step alone";
  EXPECT_EQ(right.velocity, 0);
  EXPECT_EQ(Line().GetPosition(3).y, 1) << "the lost point's spline point stays";
}

// A point stepped on its own (one point: no spread) takes the water's sums.
TEST_F(WaterTest, APointSteppedOnItsOwnTakesTheWatersSums) {
  StartWorld(Pool(1));
  auto kick = [] {
    Point(0).velocity = 0.1f;
    Point(0).transform()->SetLocalPosition({1, 1.2f, 0});
  };
  kick();
  Water().Execute();
  const float y = LocalY(0), velocity = Point(0).velocity, force = Point(0).force;
  kick();
  Point(0).WaveSpringUpdate(0.3f, 0.09f);
  EXPECT_EQ(LocalY(0), y);
  EXPECT_EQ(Point(0).velocity, velocity);
  EXPECT_EQ(Point(0).force, force);
  EXPECT_EQ(Point(0).height, 1.2f);
}

// A point's values live in its water's arrays while the water holds it:
// they go along when a neighbour's death rebuilds the arrays, and stay
// readable and writable once the water itself is gone.
TEST_F(WaterTest, APointKeepsItsValuesThroughItsWatersChanges) {
  std::string pool = Pool(3);
  const std::string wave = R"("children":[{"id":61,"name":"Wave"}])";
  const size_t comma = pool.rfind(',', pool.find(wave));
  pool.erase(comma, pool.find(wave) + wave.size() - comma);  // the points live outside the pool
  StartWorld(pool + R"(,{"id":61,"name":"Wave","position":[20,10,0]})");
  Ref<WaterSpring> right = &Point(2);
  Destroy(Point(1).gameObject());
  Step(1);
  right->velocity = 0.1f;  // still in the arrays taken before the death
  Water().Execute();
  const float force = -0.1f * 0.09f;
  EXPECT_FLOAT_EQ(right->force, force);
  EXPECT_FLOAT_EQ(right->velocity, 0.1f + force);
  EXPECT_FLOAT_EQ(right->transform()->localPosition().y, 1 + 0.1f + force);

  Water().SetEnabled(false);  // no step moves the values from here on
  const float velocity = right->velocity;
  Destroy(GameObject::Find("Pool"));
  Step(1);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->velocity, velocity);
  EXPECT_EQ(right->force, force);
  EXPECT_EQ(right->heightDefault, 1);
  right->velocity = 0.25f;
  EXPECT_EQ(right->velocity, 0.25f);
}

// a = v.y / divide; a run in (|v.x| > 1) with a below half the limit kicks by
// the limit over [1.3, 1.8] with the sign of v.y; then clamped to the limit.
TEST_F(WaterTest, TheSplashFollowsTheTouchersVelocity) {
  struct Case {
    const char* what;
    Vector2 v;
    float start;
    float low, high;  // the new velocity's range
  } cases[] = {
      {"falling straight in", {0, -1.5f}, 0, -0.15f, -0.15f},
      {"falling straight in, hard: clamped", {1, -5}, 0, -0.2f, -0.2f},
      {"rising straight out", {-1, 1.5f}, 0, 0.15f, 0.15f},
      {"running in, rising a little", {4, 0.5f}, 0, 0.2f / 1.8f, 0.2f / 1.3f},
      {"running in, still", {-4, 0}, 0, 0.2f / 1.8f, 0.2f / 1.3f},
      {"running in, falling fast (a, not |a|)", {4, -5}, 0, -0.2f / 1.3f, -0.2f / 1.8f},
      {"running in, rising fast", {4, 3}, 0, 0.2f, 0.2f},
      {"onto a moving point: clamped", {0, -1.5f}, -0.1f, -0.2f, -0.2f},
  };
  StartWorld(Pool(2));
  Random::InitState(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaterSpring& p = Point(0);
    p.velocity = c.start;
    p.OnTriggerEnter2D(Toucher(c.v));
    EXPECT_GE(p.velocity, c.low - 1e-6f);
    EXPECT_LE(p.velocity, c.high + 1e-6f);
  }
  WaterSpring& p = Point(1);
  p.OnTriggerExit2D(Toucher({0, 5}));
  EXPECT_FLOAT_EQ(p.velocity, 0.1f) << "leaving: the exit limit";
  p.velocity = 0;
  p.OnTriggerEnter2D(Toucher({0, -1.5f}, false));
  EXPECT_EQ(p.velocity, 0) << "no body: nothing";
  p.OnTriggerEnter2D(Toucher({0, -1.5f}, true, "Enemy"));
  EXPECT_EQ(p.velocity, 0) << "only the player splashes";
}

TEST_F(WaterTest, AHiddenWaterIsFlatAndKeepsItsMotion) {
  StartWorld(Pool(3));
  Point(1).velocity = 0.3f;
  Step(6);
  ASSERT_NE(LocalY(1), 1);
  const float v = Point(1).velocity;
  GameObject* pool = GameObject::Find("Pool");
  pool->SetActive(false);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(LocalY(k), 1);
    EXPECT_EQ(Line().GetPosition(k + 2).y, 1);
  }
  EXPECT_EQ(Point(1).velocity, v);
  pool->SetActive(true);
  Step(3);
  EXPECT_NE(LocalY(1), 1) << "the motion goes on";
}

// The editor's step: the two first and two last points stay, the rest go,
// and waveCount points spaced by s = |p1 - p(n-2)| / (waveCount + 1) come in,
// smooth with tangents of s/3.
TEST_F(WaterTest, TheLayoutStepPutsEvenlySpacedSmoothPointsBetweenTheEnds) {
  engine::Spline s;
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 3, 0}, Vector3{2, 0.5f, 0}, Vector3{4, 1, 0},
                    Vector3{4, 0, 0}})
    s.InsertPointAt(s.GetPointCount(), p);
  WaterController::LayOutSurface(s, 3);
  ASSERT_EQ(s.GetPointCount(), 7);
  const Vector3 want[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {4, 0, 0}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.GetPosition(i), want[i]);
    const bool inserted = i >= 2 && i <= 4;
    EXPECT_EQ(s.GetCorner(i), !inserted);
    EXPECT_EQ(s.GetTangentMode(i), inserted ? ShapeTangentMode::Continuous : ShapeTangentMode::Linear);
    EXPECT_EQ(s.GetLeftTangent(i), (inserted ? Vector3{-1.0f / 3, 0, 0} : Vector3{}));
    EXPECT_EQ(s.GetRightTangent(i), (inserted ? Vector3{1.0f / 3, 0, 0} : Vector3{}));
  }
  // s is the distance in x and y: a sloping top spaces by its length, along x.
  engine::Spline slope;
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{3, 5, 0}, Vector3{3, 0, 0}})
    slope.InsertPointAt(slope.GetPointCount(), p);
  WaterController::LayOutSurface(slope, 4);
  EXPECT_EQ(slope.GetPosition(2), (Vector3{1, 1, 0}));
  EXPECT_EQ(slope.GetPosition(5), (Vector3{4, 1, 0}));
  EXPECT_EQ(slope.GetPosition(6), (Vector3{3, 5, 0}));
}

// Every pool of the shipped scenes, and the stretches' pool the replays swim
// in, is what the layout step makes of it.
TEST_F(WaterTest, EveryAuthoredPoolIsLaidOutByTheStep) {
  std::vector<std::string> files = {FixturePath(kSampleStretches)};
  for (const auto& entry : std::filesystem::directory_iterator(DataPath("scenes"))) files.push_back(entry.path().string());
  int pools = 0;
  for (const std::string& file : files) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("WaterController") == std::string::npos) continue;
    SCOPED_TRACE(file);
    ASSERT_TRUE(SceneManager::LoadSceneFromFile(file));
    for (WaterController* w : FindObjectsOfType<WaterController>(true)) {
      engine::Spline& spline = w->spriteShapeController->spline;
      std::vector<SplinePoint> shipped = spline.points();
      WaterController::LayOutSurface(spline, w->waveCount);
      ASSERT_EQ(spline.points().size(), shipped.size());
      for (size_t i = 0; i < shipped.size(); ++i) {
        if (i >= 2 && i + 2 < shipped.size()) continue;  // the surface moves with the springs
        EXPECT_EQ(spline.points()[i].position, shipped[i].position) << i;
      }
      EXPECT_EQ(static_cast<int>(w->waterSprings.size()), w->waveCount);
      ++pools;
    }
  }
  EXPECT_GT(pools, 0);
}

TEST_F(WaterTest, BadWaterSettingsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* settings;
    const char* message;
  } cases[] = {
      {R"(,"divide":0)", "World.scene.json: Pool.WaterController.divide: must not be 0"},
      {R"(,"limitVelocityTriggerEnter":-0.1)", "World.scene.json: Pool.WaterController.limitVelocityTriggerEnter: must not be negative"},
      {R"(,"limitVelocityTriggerExit":-1)", "World.scene.json: Pool.WaterController.limitVelocityTriggerExit: must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string json = Pool(2, c.settings);
    // The later "divide" wins in the parsed object; drop the first.
    if (std::string(c.settings).find("divide") != std::string::npos) json.replace(json.find(R"(,"divide":10)"), 12, "");
    LogCapture log;
    EXPECT_EQ(LoadSceneJson(WorldScene(json), "World"), nullptr);
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
  }
}

}  // namespace
}  // namespace game::test
