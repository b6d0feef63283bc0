// The physics layer against Box2D alone, in the same run:
//  - one step of a world of 500 dynamic boxes falling onto 2,000 static
//    tiles through 100 triggers (our step: contact filter, Box2D step,
//    contact buffering, transforms, dispatch to empty handlers);
//  - an overlap-box query against Box2D's tree query plus its exact test.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchRatio.h"
#include "engine/EngineModules.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr int kBoxes = 500;
constexpr int kTiles = 2000;
constexpr int kTriggers = 100;
constexpr int kSteps = 300;  // 6 s: the boxes fall, land and come to rest
constexpr float kStep = 0.02f;

// The same layout for both worlds.
Vector2 BoxAt(int i) { return {-300 + i * 1.2f, 3 + (i % 3) * 1.5f}; }
// The tiles run from x = -1000 to 999 one unit apart, so unit boxes form an unbroken floor whose
// top is at y = 0.5.
Vector2 TileAt(int i) { return {-1000.0f + i, 0}; }
// Triggers stand 6 apart, from -300 to 294, and five boxes are 5 * 1.2 = 6 apart, so every fifth
// box starts right above one. With a side of 2 a trigger reaches from y = 0.5, the floor's top, to
// 2.5, where the lowest boxes begin.
Vector2 TriggerAt(int i) { return {-300 + i * 6.0f, 1.5f}; }

// Receives every contact and does nothing with it.
class EmptyHandlers : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D&) override {}
  void OnTriggerExit2D(Collider2D&) override {}
  void OnCollisionEnter2D(Collision2D&) override {}
  void OnCollisionExit2D(Collision2D&) override {}
};

// Each call resets the engine and builds the layout anew, so no run starts from boxes that an
// earlier one has moved. The scene stays with the engine: callers end with SceneManager::UnloadAll
// and do not delete the pointer.
Scene* LoadOurWorld() {
  Engine::Get().Reset();
  Assets::Clear();
  Application::SetContentDirectory(GAME_DATA_DIR);
  RegisterEngineTypes();
  RunOptions options;
  options.video = VideoMode::Headless;
  InstallEngineSystems(options);
  std::string path = (std::filesystem::temp_directory_path() / "physics-bench.scene.json").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load reads it.
  std::ofstream(path) << R"({"objects": []})";
  SceneManager::LoadSceneFromFile(path, "PhysicsBench");
  Scene* scene = SceneManager::GetActiveScene();
  auto place = [](const char* name, Vector2 p) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(p);
    return go;
  };
  // No Rigidbody2D here or on the triggers: these are the counterparts of the b2_staticBody
  // entries in LoadBox2DWorld.
  for (int i = 0; i < kTiles; ++i) place("Tile", TileAt(i))->AddComponent<BoxCollider2D>();
  for (int i = 0; i < kTriggers; ++i) {
    GameObject* go = place("Trigger", TriggerAt(i));
    auto* box = go->AddComponent<BoxCollider2D>();
    // A full size, where SetAsBox in LoadBox2DWorld takes half sizes: 2 here is the 1 passed
    // there.
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    go->AddComponent<EmptyHandlers>();
  }
  for (int i = 0; i < kBoxes; ++i) {
    GameObject* go = place("Box", BoxAt(i));
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<EmptyHandlers>();
  }
  PhysicsWorld::Of(*scene).Settle();  // the Box2D objects are made before timing
  return scene;
}

// The counterpart of LoadOurWorld, with the same position functions and the same order of tiles,
// triggers and boxes. A change of size or count must be made in both, or the ratios compare
// different work. The world owns its bodies and frees them with itself.
std::unique_ptr<b2World> LoadBox2DWorld() {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  auto add = [&](b2BodyType type, Vector2 p, float half, bool sensor) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = {p.x, p.y};
    b2Body* body = world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(half, half);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    // Box2D copies the shape and the definition's values, so these locals may go out of scope
    // after the call.
    body->CreateFixture(&fd);
  };
  for (int i = 0; i < kTiles; ++i) add(b2_staticBody, TileAt(i), 0.5f, false);
  for (int i = 0; i < kTriggers; ++i) add(b2_staticBody, TriggerAt(i), 1, true);
  for (int i = 0; i < kBoxes; ++i) add(b2_dynamicBody, BoxAt(i), 0.5f, false);
  return world;
}

// Both worlds step side by side, each step timed on its own and in
// alternating order, so that a busy machine weighs on both alike.
double gOurStepSeconds = 0, gBox2DStepSeconds = 0;

// One iteration is a whole fall of 300 steps in two fresh worlds. The time the library reports
// covers both worlds together, so the comparison rests on the two sums, which are global because
// main reads them after the runs.
void BM_StepOursAndBox2D(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    Scene* scene = LoadOurWorld();
    PhysicsWorld& ours = PhysicsWorld::Of(*scene);
    auto box2d = LoadBox2DWorld();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = Clock::now();
      // Even steps run ours first, odd steps Box2D first.
      if (i % 2) box2d->Step(kStep, 8, 3); else ours.Step(kStep);
      auto t1 = Clock::now();
      if (i % 2) ours.Step(kStep); else box2d->Step(kStep, 8, 3);
      auto t2 = Clock::now();
      std::chrono::duration<double> first = t1 - t0, second = t2 - t1;
      // The sums undo the swap: at i = 0 ours is `first`, at i = 1 it is `second`.
      gOurStepSeconds += i % 2 ? second.count() : first.count();
      gBox2DStepSeconds += i % 2 ? first.count() : second.count();
    }
    state.PauseTiming();
    SceneManager::UnloadAll();
    state.ResumeTiming();
  }
  state.counters["ours_us_per_step"] = gOurStepSeconds * 1e6 / (kSteps * static_cast<double>(state.iterations()));
  state.counters["box2d_us_per_step"] = gBox2DStepSeconds * 1e6 / (kSteps * static_cast<double>(state.iterations()));
}

// The fixed seed gives both query benchmarks the same points. They stay over the floor in x, while
// y from -1 to 2 mixes hits with misses: a query box of side 1 reaches the tiles only for y
// between about -1 and 1.
std::vector<Vector2> QueryPoints() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-900, 900), y(-1, 2);
  std::vector<Vector2> points(1024);
  for (auto& p : points) p = {x(rng), y(rng)};
  return points;
}

void BM_OurOverlapBox(benchmark::State& state) {
  LoadOurWorld();
  auto points = QueryPoints();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask wraps the index at the 1,024 points, so i = 1024 reads point 0 again; it works only
    // while the count is a power of two.
    hits += Physics2D::OverlapBox(points[i++ & 1023], {1, 1}, 0) != nullptr;
  }
  benchmark::DoNotOptimize(hits);
  SceneManager::UnloadAll();
}

void BM_Box2DOverlapBox(benchmark::State& state) {
  auto world = LoadBox2DWorld();
  auto points = QueryPoints();
  struct Query : b2QueryCallback {
    b2PolygonShape box;
    b2Transform xf;
    b2Fixture* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // The tree query reports fixtures by their enlarged bounding boxes, so each candidate still
      // needs the exact shape test.
      for (int c = 0; c < f->GetShape()->GetChildCount(); ++c)
        if (b2TestOverlap(&box, 0, f->GetShape(), c, xf, f->GetBody()->GetTransform())) {
          found = f;
          // False ends the tree query at the first hit, as one found fixture is enough; true asks
          // for the next candidate.
          return false;
        }
      return true;
    }
  } query;
  query.box.SetAsBox(0.5f, 0.5f);
  // Box2D gives polygons a thin skin that the overlap test counts; zero removes it from the query
  // box.
  query.box.m_radius = 0;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    Vector2 p = points[i++ & 1023];
    query.xf.Set({p.x, p.y}, 0);
    // The query object is reused, so a fixture left from the last point would count as a hit.
    query.found = nullptr;
    b2AABB aabb;
    query.box.ComputeAABB(&aabb, query.xf, 0);
    world->QueryAABB(&query, aabb);
    hits += query.found != nullptr;
  }
  benchmark::DoNotOptimize(hits);
}

BENCHMARK(BM_StepOursAndBox2D)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurOverlapBox);
BENCHMARK(BM_Box2DOverlapBox);

}  // namespace

int main(int argc, char** argv) {
  int over = bench::RunWithRatios(argc, argv, {{"BM_OurOverlapBox", "BM_Box2DOverlapBox", 1.5}});
  // Stays zero when a filter leaves the step benchmark out; the ratio is then skipped instead of
  // dividing by zero.
  if (gBox2DStepSeconds > 0) {
    double ratio = gOurStepSeconds / gBox2DStepSeconds;
    bool ok = ratio <= 1.15;
    std::printf("ratio our step / Box2D step = %.2f (limit 1.15) %s\n", ratio, ok ? "ok" : "OVER");
    over += ok ? 0 : 1;
  }
  return over == 0 ? 0 : 1;
}
