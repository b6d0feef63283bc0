// One physics step of a 256-point pool (the springs, their spline points
// and the spreading pass) against a plain loop of the same arithmetic over
// two float arrays, in the same run; the step must not allocate.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/RegisterCoreTypes.h"
#include "engine/EngineModules.h"
#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "play/RegisterPlayTypes.h"
#include "play/world/WaterController.h"

// Every allocation of the process is counted, so a step's can be. (g++ sees
// the replaced pair as a mismatch once it inlines them.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr int kPoints = 256;
constexpr float kStiffness = 0.3f, kDamping = 0.09f, kSpread = 0.018f;

long gStepAllocations = 0;

game::WaterController& MakePool() {
  Engine::Get().Reset();
  Assets::Clear();
  Application::SetContentDirectory(GAME_DATA_DIR);
  RegisterEngineTypes();
  game::RegisterCoreTypes();
  game::RegisterPlayTypes();
  RunOptions options;
  options.video = VideoMode::Headless;
  InstallEngineSystems(options);
  const std::string path = "/tmp/water-bench.scene.json";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(R"({"objects": []})", f);
  std::fclose(f);
  SceneManager::LoadSceneFromFile(path, "WaterBench");

  GameObject* pool = GameObject::Create("Pool");
  GameObject* wave = GameObject::Create("Wave", pool->transform());
  auto* shape = pool->AddComponent<SpriteShapeController>();
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 2, 0}, Vector3{64, 2, 0}, Vector3{64, 0, 0}})
    shape->spline.InsertPointAt(shape->spline.GetPointCount(), p);
  game::WaterController::LayOutSurface(shape->spline, kPoints);
  auto* water = pool->AddComponent<game::WaterController>();
  water->spriteShapeController = shape;
  water->point = Assets::Load<GameObject>("Water_Point");
  water->wave = wave;
  water->SetPositionWave();
  if (static_cast<int>(water->waterSprings.size()) != kPoints) std::fprintf(stderr, "water_bench: the pool has no points\n");
  // A splash in the middle, so the surface moves through the run.
  for (int i = 120; i < 136; ++i) water->waterSprings[static_cast<size_t>(i)]->velocity = -0.2f;
  return *water;
}

void BM_WaterStep(benchmark::State& state) {
  game::WaterController& water = MakePool();
  water.Execute();  // the first step may settle anything lazy
  const long before = gAllocations.load();
  long steps = 0;
  for (auto _ : state) {
    water.Execute();
    ++steps;
  }
  gStepAllocations = (gAllocations.load() - before);
  state.counters["allocations_per_step"] = static_cast<double>(gStepAllocations) / static_cast<double>(steps);
  Engine::Get().Reset();
}

// The same arithmetic on plain arrays: heights, velocities and the spline's y.
void BM_PlainLoop(benchmark::State& state) {
  std::vector<float> y(kPoints, 2), v(kPoints, 0), rest(kPoints, 2), height(kPoints, 2), spline(kPoints, 2);
  for (int i = 120; i < 136; ++i) v[static_cast<size_t>(i)] = -0.2f;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const float f = -kStiffness * (y[i] - rest[i]) - v[i] * kDamping;
      v[i] += f;
      height[i] = y[i];
      y[i] += v[i];
      spline[i] = y[i];
    }
    for (int i = 0; i < kPoints; ++i) {
      if (i > 0) v[i - 1] += kSpread * (height[i] - height[i - 1]);
      if (i < kPoints - 1) v[i + 1] += kSpread * (height[i] - height[i + 1]);
    }
    benchmark::DoNotOptimize(spline.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_WaterStep);
BENCHMARK(BM_PlainLoop);

int main(int argc, char** argv) {
  int over = bench::RunWithRatios(argc, argv, {{"BM_WaterStep", "BM_PlainLoop", 3.0}});
  std::printf("allocations in the measured water steps: %ld %s\n", gStepAllocations, gStepAllocations == 0 ? "ok" : "OVER");
  return over == 0 && gStepAllocations == 0 ? 0 : 1;
}
