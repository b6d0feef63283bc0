// The launch of the real game binary, from the process start to its end
// after the first drawn frame (offscreen, 1280 x 720) of the `Lobby`, against
// the same run of the `Empty` scene in the same benchmark: the launch may
// take at most 0.5 s, and the Lobby's own share is what it takes beyond
// the empty scene. The exit is counted too, so the times are upper bounds.
// Every run uses one save folder, set up by a first unmeasured run, as a
// returning player's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"

extern char** environ;

namespace {

constexpr double kLaunchSeconds = 0.5;

std::string SaveDir() { return (std::filesystem::temp_directory_path() / "launch-bench-save").string(); }

// The exit status of one run of the game on `scene`, or -1 when it could not start.
int RunGame(const std::string& scene) {
  const std::string save = SaveDir();
  std::vector<std::string> args = {GAME_BINARY, "--offscreen", "--scene", scene, "--frames", "1", "--save-dir", save};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, GAME_BINARY, &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Launch(benchmark::State& state, const std::string& scene) {
  if (const int status = RunGame(scene); status != 0)  // the save folder made, the files in the page cache
    return state.SkipWithError(("the game ended with status " + std::to_string(status) + " on " + scene).c_str());
  for (auto _ : state)
    if (RunGame(scene) != 0) return state.SkipWithError("a run failed");
}

void BM_LaunchEmpty(benchmark::State& state) { Launch(state, "Empty"); }
void BM_LaunchLobby(benchmark::State& state) { Launch(state, "Lobby"); }

BENCHMARK(BM_LaunchEmpty)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchLobby)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::remove_all(SaveDir());
  return bench::RunWithRatios(argc, argv, {}, {{"BM_LaunchLobby", kLaunchSeconds, 0, "BM_LaunchEmpty"}});
}
