// One frame of the heaviest scene, at 1280 x 720 offscreen: its game work
// (input, behaviours, physics, animators, particles, water) timed apart from
// its drawing, each in processor time and against a budget of its own,
// printed as shares of a 16.7 ms frame.
//
// The scene defaults to bench/scenes/Crowded_Stretch: a 300-unit tile layer,
// twelve enemies about the hero (strong enough to outlast the run), a pool,
// fireflies with point lights and the parallax. --scene NAME|FILE points the
// bench at a level of the build instead, and --hero X,Y puts the hero where
// that level is at its busiest. After the scene's fade-in a script presses
// the real on-screen controls: the hero walks to and fro, strikes and jumps,
// so the enemies chase it, the hits throw particles and the water splashes.
// The hero is kept alive (its health refilled between frames) so the crowd
// stays on it through the whole run.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "bench/BenchRatio.h"
#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/UIResourcesData.h"
#include "engine/EngineModules.h"
#include "engine/input/Input.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/BackgroundWork.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerInfor.h"

using namespace engine;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kFadeInFrames = 180;  // the scene's black and its fade-in, then the crowd gathers
constexpr int kMeasuredFrames = 600;

struct Options {
  std::string scene = std::string(GAME_BENCH_DIR) + "/scenes/Crowded_Stretch.scene.json";
  bool placeHero = false;
  Vector2 hero;
};
Options options;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process set up once as the runner does it, offscreen, on a fresh save folder.
void PrepareOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  RunOptions o;
  o.video = VideoMode::Offscreen;
  o.fixedClock = true;
  o.seeded = true;
  o.seed = 1;
  o.saveDir = (std::filesystem::temp_directory_path() / "frame-bench-save").string();
  std::filesystem::remove_all(o.saveDir);
  if (!runner::PrepareProcess(o)) std::exit(2);
}

// A slot that has seen the first-play guide, which would otherwise take the control.
void PlantGuideSeen() {
  game::UIResourcesData seen;
  seen.start = false;
  game::SaveGame::SaveData(game::SaveJson::Write(seen),
                           std::string(game::ToString(game::TypeResourcesKey::Key_Resources)) +
                               game::DataManager::kSlotPlaceholder,
                           false);
}

game::PlayerController* Hero() {
  GameObject* go = GameObject::Find("Player");
  return go ? go->GetComponent<game::PlayerController>() : nullptr;
}

Vector2 ControlAt(const std::string& path) {
  GameObject* canvas = GameObject::Find("UICanvas");
  Transform* t = canvas ? canvas->transform()->Find("safe/Controls/" + path) : nullptr;
  return t ? t->gameObject()->GetComponent<RectTransform>()->ScreenPosition() : Vector2{};
}

// The touches of frame `f` of the script: right for a second, left for a
// second, a strike every quarter second, a jump near the end of each way.
void Script(int f) {
  const int phase = f % 120;
  const char* move = (f / 120) % 2 == 0 ? "MoveButtons/Right" : "MoveButtons/Left";
  if (phase == 0) Input::InjectPointer(0, TouchPhase::Began, ControlAt(move));
  if (phase == 60) Input::InjectPointer(0, TouchPhase::Ended, ControlAt(move));
  if (f % 15 == 0) Input::InjectPointer(1, TouchPhase::Began, ControlAt("Attack"));
  if (f % 15 == 2) Input::InjectPointer(1, TouchPhase::Ended, ControlAt("Attack"));
  if (phase == 50) Input::InjectPointer(2, TouchPhase::Began, ControlAt("Jump"));
  if (phase == 54) Input::InjectPointer(2, TouchPhase::Ended, ControlAt("Jump"));
}

void KeepHeroAlive() {
  game::PlayerController* hero = Hero();
  if (!hero || !hero->playerInfor) return;
  game::PlayerInfor& infor = *hero->playerInfor;
  if (infor.Health() < infor.HealthMax()) infor.SetHP(infor.HealthMax());
}

// Between two frames, untimed: the background work settled, the hero kept alive.
void BetweenFrames() {
  BackgroundWork::Settle(FrameLoop::kMaxSettleSeconds);
  KeepHeroAlive();
}

// The scene loaded fresh, through its fade-in, with the script running.
bool StartScene(int& frame) {
  Engine::Get().Reset();
  RunOptions o;
  o.video = VideoMode::Offscreen;
  o.fixedClock = true;
  InstallEngineSystems(o);
  PlantGuideSeen();
  const std::string& s = options.scene;
  const bool fromFile = s.find('/') != std::string::npos || s.ends_with(".scene.json");
  if (!(fromFile ? SceneManager::LoadSceneFromFile(s) : SceneManager::LoadSceneNow(s))) return false;
  if (options.placeHero)
    if (game::PlayerController* hero = Hero(); hero && hero->rigid) hero->rigid->transform()->SetPosition(options.hero);
  for (frame = 0; frame < kFadeInFrames; ++frame) {
    Script(frame);
    Engine::Get().Frame(static_cast<float>(kFrameSeconds));
    BetweenFrames();
  }
  return true;
}

// What is in play at the end of a run, so the heaviness shows beside the times.
void CountScene(benchmark::State& state) {
  int enemies = 0, particles = 0, lights = 0;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) enemies += go->activeInHierarchy() ? 1 : 0;
  for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>()) particles += p->particleCount();
  for (Light2D* l : Light2D::All()) lights += l->lightType == Light2DType::Point && l->isActiveAndEnabled() ? 1 : 0;
  state.counters["enemies"] = enemies;
  state.counters["particles"] = particles;
  state.counters["point_lights"] = lights;
}

// Each iteration: one frame, its game work or its drawing timed.
template <bool kTimeDrawing>
void RunFrames(benchmark::State& state) {
  PrepareOnce();
  int frame = 0;
  if (!StartScene(frame)) return state.SkipWithError(("the scene " + options.scene + " did not load").c_str());
  BackgroundWork::Lockstep lockstep(true);
  double worst = 0;
  for (auto _ : state) {
    Script(frame++);
    const double t0 = CpuSeconds();
    Engine::Get().Advance(static_cast<float>(kFrameSeconds));
    const double t1 = CpuSeconds();
    Engine::Get().Draw();
    const double t2 = CpuSeconds();
    const double spent = kTimeDrawing ? t2 - t1 : t1 - t0;
    worst = std::max(worst, spent);
    state.SetIterationTime(spent);
    BetweenFrames();
  }
  state.counters["worst_ms"] = worst * 1e3;
  CountScene(state);
}

void BM_UpdateAndPhysics(benchmark::State& state) { RunFrames<false>(state); }
void BM_Drawing(benchmark::State& state) { RunFrames<true>(state); }

BENCHMARK(BM_UpdateAndPhysics)->UseManualTime()->Iterations(kMeasuredFrames)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drawing)->UseManualTime()->Iterations(kMeasuredFrames)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Takes this bench's own flags out of argv, leaving the benchmark library's.
bool TakeOptions(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool valued = i + 1 < argc;
    if (!std::strcmp(argv[i], "--scene") && valued) {
      options.scene = argv[++i];
    } else if (!std::strcmp(argv[i], "--hero") && valued) {
      float x = 0, y = 0;
      if (std::sscanf(argv[++i], "%f,%f", &x, &y) != 2) {
        std::fprintf(stderr, "frame_bench: --hero wants X,Y such as 120.5,-3, not '%s'\n", argv[i]);
        return false;
      }
      options.placeHero = true;
      options.hero = {x, y};
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TakeOptions(argc, argv)) return 2;
  std::printf("scene: %s\n", options.scene.c_str());
  const int over = bench::RunWithRatios(argc, argv, {},
                                        {{"BM_UpdateAndPhysics", 1e-3, kFrameSeconds, ""}, {"BM_Drawing", 4e-3, kFrameSeconds, ""}});
  Engine::Get().Reset();
  return over;
}
