// A thrown drop taken back from the item pool against a new copy made from
// its template, in the same run: the pool must be at least 5 times cheaper.
#include <filesystem>
#include <fstream>

#include "bench/BenchRatio.h"
#include "core/RegisterCoreTypes.h"
#include "engine/EngineModules.h"
#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "play/RegisterPlayTypes.h"
#include "play/items/ItemManager.h"

using namespace engine;

namespace {

constexpr int kBatch = 256;  // copies made between two clean-ups
const Vector3 kThrowAt{0, 2, 0};

Scene* LoadPoolScene() {
  Engine::Get().Reset();
  Assets::Clear();
  Application::SetContentDirectory(GAME_DATA_DIR);
  RegisterEngineTypes();
  game::RegisterCoreTypes();
  game::RegisterPlayTypes();
  RunOptions options;
  options.video = VideoMode::Headless;
  InstallEngineSystems(options);
  const std::string path = (std::filesystem::temp_directory_path() / "item-bench.scene.json").string();
  std::ofstream(path) << R"({"objects": [{"template": "ItemManager", "id": 1}]})";
  SceneManager::LoadSceneFromFile(path, "ItemBench");
  return SceneManager::GetActiveScene();
}

// One throw of a gold drop that the pool already holds, and its return.
void BM_ReusedDropSpawn(benchmark::State& state) {
  LoadPoolScene();
  game::ItemManager& pool = *game::ItemManager::Instance();
  pool.SpawnItem(game::TypeResourcesItem::Gold, kThrowAt, 1);
  GameObject* drop = pool.objectsOld.at(0).allGameObject.at(0).get();
  for (auto _ : state) {
    drop->SetActive(false);
    pool.SpawnItem(game::TypeResourcesItem::Gold, kThrowAt, 1);
    RoutineScheduler::Instance().ResumeFrame();  // a frame clears the ended routines of the last throw
  }
  SceneManager::UnloadAll();
}

// A new copy of the same drop's template, under the same parent.
void BM_InstantiateDrop(benchmark::State& state) {
  Scene* scene = LoadPoolScene();
  game::ItemManager& pool = *game::ItemManager::Instance();
  const GameObject* original = pool.objects.at(0).get();
  int made = 0;
  for (auto _ : state) {
    GameObject* copy = Instantiate(original, kThrowAt, Quaternion::identity(), pool.transform());
    benchmark::DoNotOptimize(copy);
    Destroy(copy);
    RoutineScheduler::Instance().ResumeFrame();
    if (++made % kBatch == 0) {
      state.PauseTiming();
      scene->FlushDestroyed();
      state.ResumeTiming();
    }
  }
  scene->FlushDestroyed();
  SceneManager::UnloadAll();
}

BENCHMARK(BM_ReusedDropSpawn);
BENCHMARK(BM_InstantiateDrop);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_ReusedDropSpawn", "BM_InstantiateDrop", 0.2}});
}
