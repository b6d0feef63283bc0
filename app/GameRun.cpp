#include "app/GameRun.h"

#include <chrono>
#include <cstdio>

#include "app/StopSignals.h"
#include "core/RegisterCoreTypes.h"
#include "core/services/SettingManager.h"
#include "engine/EngineModules.h"
#include "engine/data/StateDump.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneManager.h"
#include "meta/RegisterMetaTypes.h"
#include "play/RegisterPlayTypes.h"

using namespace engine;

namespace runner {
namespace {

bool (*callerAfterFrame)() = nullptr;

// A stop signal ends the run as well as the caller's own test.
bool Stopping() { return StopSignal() != 0 || (callerAfterFrame && callerAfterFrame()); }

// Without --scene the game opens the first scene of the build list. A name
// with a folder or the scene file ending is a scene file (a test fixture,
// say) whose templates still come from the content folder.
bool LoadStartScene(const RunOptions& o) {
  std::string start = o.scene;
  if (start.empty()) {
    if (SceneManager::BuildScenes().empty()) {
      Log::Error("could not start: {}/build.json lists no scene", Application::ContentDirectory());
      return false;
    }
    start = SceneManager::BuildScenes().front();
  }
  // NAME=FILE: the scene NAME, read from FILE for the whole run (a test
  // fixture standing in for a scene of the build), so a death or a return
  // reloads the fixture and not the shipped scene of that name.
  if (const auto eq = start.find('='); eq != std::string::npos) {
    SceneManager::SetScenePath(start.substr(0, eq), start.substr(eq + 1));
    start = start.substr(0, eq);
  }
  const bool fromFile = start.find('/') != std::string::npos || start.ends_with(".scene.json");
  if (!(fromFile ? SceneManager::LoadSceneFromFile(start) : SceneManager::LoadSceneNow(start))) {
    Log::Error("could not start: the scene '{}' did not load", start);
    return false;
  }
  Log::Info("Running the scene {}", start);
  return true;
}

}  // namespace

bool PrepareProcess(const RunOptions& o) {
  Application::SetContentDirectory(o.contentDir.empty() ? std::string(GAME_DATA_DIR) : o.contentDir);
  if (!o.saveDir.empty()) Application::SetSaveDirectory(o.saveDir);
  if (!o.deviceId.empty()) Application::SetDeviceUniqueIdentifier(o.deviceId);
  if (o.offline) Application::SetInternetReachability(NetworkReachability::NotReachable);
  if (!o.utc.empty()) {
    auto t = Application::ParseUtc(o.utc);
    if (!t) {
      std::fprintf(stderr, "game: --utc wants an ISO 8601 UTC time such as 2025-01-31T12:00:00Z, not '%s'\n",
                   o.utc.c_str());
      return false;
    }
    Application::FixUtc(*t);
  }
  Random::InitState(o.seeded ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  RegisterEngineTypes();
  game::RegisterCoreTypes();
  game::RegisterPlayTypes();
  game::RegisterMetaTypes();
  return true;
}

int RunGame(const RunOptions& o, bool (*afterFrame)()) {
  int errorsBefore = Log::ErrorCount();
  InstallEngineSystems(o);
  // A bad input file, no display for the window...
  const bool installed = Log::ErrorCount() == errorsBefore && !Application::IsQuitRequested();
  // The player's language before the first scene's first frame (an unreadable record is no failure).
  if (installed) game::SettingManager::ApplyStoredLanguage();
  if (!installed || !LoadStartScene(o)) {
    Engine::Get().Reset();
    return 1;
  }
  callerAfterFrame = afterFrame;
  FrameLoop(RealClock::Steady(), o.fixedClock).Run(o.frames, Stopping);
  callerAfterFrame = nullptr;
  // Told to stop by the system: the game goes to the background, then quits, as an app being closed.
  const int stop = StopSignal();
  if (stop != 0) {
    Log::Info("Quitting on {}", StopSignalName());
    Engine::Get().SendApplicationPause(true);
  }
  Engine::Get().SendApplicationQuit();
  int status = 0;
  // The layers finish their outputs now (the --screenshot picture, the --record file); a failure fails the run.
  const int errorsBeforeShutdown = Log::ErrorCount();
  for (auto& system : Engine::Get().systems()) system->OnShutdown();
  if (Log::ErrorCount() > errorsBeforeShutdown) status = 1;
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState)) status = 1;
  Engine::Get().Reset();
  // As a shell reports a process ended by a signal, unless a failure says more.
  if (status == 0 && stop != 0) status = 128 + stop;
  return status;
}

}  // namespace runner
