// Frame dispatch and scene loading against their plain baselines.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/BenchRatio.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class Tick : public Behaviour {
 public:
  int n = 0;
  float speed = 1;
  std::string label;
  // Binds the two keys WriteBigScene writes for each component. The counter n is left out, so
  // scene data cannot set it and it starts at 0 in each new instance.
  void Fields(FieldSet& f) override {
    f("speed", speed);
    f("label", label);
  }
  void Update() override { n += 1; }
};

constexpr int kObjects = 10000;

std::string ScenePath() { return (std::filesystem::temp_directory_path() / "bench-10k.scene.json").string(); }

// Writes 10,000 objects with three Ticks each, 30,000 components in all, with speeds 1.5, 2.5 and
// 3.5. Ids start at 1 while names start at O0. The position braces hold numbers, so nlohmann makes
// them an array: object 3 gets [1.5, 0].
void WriteBigScene() {
  nlohmann::json objs = nlohmann::json::array();
  for (int i = 0; i < kObjects; ++i) {
    nlohmann::json comps = nlohmann::json::array();
    for (int k = 0; k < 3; ++k) comps.push_back({{"type", "Tick"}, {"speed", 1.5 + k}, {"label", "t"}});
    objs.push_back({{"id", i + 1}, {"name", "O" + std::to_string(i)}, {"position", {i * 0.5, 0}},
                    {"components", comps}});
  }
  std::ofstream(ScenePath()) << nlohmann::json{{"objects", objs}}.dump();
}

// Every benchmark calls this, and the library may run a benchmark function several times, so the
// flag keeps registration and the file write to once. Tick must be registered before a load, since
// the scene names it.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Application::SetContentDirectory(GAME_DATA_DIR);
  TypeRegistry::Instance().Register<Tick>("Tick");
  WriteBigScene();
}

void BM_UpdateDispatch(benchmark::State& state) {
  Setup();
  SceneManager::LoadSceneFromFile(ScenePath(), "Big");
  Scene* s = SceneManager::GetActiveScene();
  // Starts run before the loop, outside the measured time.
  s->RunStarts();
  for (auto _ : state) s->DispatchUpdate();
  SceneManager::UnloadAll();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  Setup();
  SceneManager::LoadSceneFromFile(ScenePath(), "Big");
  // Gathered untimed. The pointers belong to the loaded scene, so the loop must end before
  // UnloadAll. The calls stay virtual, so the baseline does the same 30,000 updates.
  std::vector<Behaviour*> all;
  for (auto& go : SceneManager::GetActiveScene()->objects())
    for (auto* b : go->GetComponents<Behaviour>()) all.push_back(b);
  for (auto _ : state)
    for (Behaviour* b : all) b->Update();
  SceneManager::UnloadAll();
}

void BM_SceneLoad(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    SceneManager::LoadSceneFromFile(ScenePath(), "Big");
    // Only the load is timed; unloading here also lets the next iteration begin without a scene.
    state.PauseTiming();
    SceneManager::UnloadAll();
    state.ResumeTiming();
  }
}

void BM_JsonParseOnly(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // Reading sits inside the loop, so the baseline pays for file access as well as parsing.
    std::ifstream in(ScenePath(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str());
    benchmark::DoNotOptimize(doc);
  }
}

BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_UpdateDispatch", "BM_PlainVirtualLoop", 2.0}, {"BM_SceneLoad", "BM_JsonParseOnly", 3.0}});
}
