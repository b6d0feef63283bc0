// The game's runner: opens the window by default; its flags make every run
// scriptable for tests, benchmarks and reviewers.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/GameRun.h"
#include "app/StopSignals.h"
#include "engine/EngineModules.h"
#include "engine/data/DataCheck.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace {

// Flags whose layer is not in this build are refused plainly.
bool Refuse(const char* flag, const char* module) {
  std::fprintf(stderr, "game: %s needs the %s layer, which this build does not have yet\n", flag, module);
  // False is what the caller stores in its `ok`, so one call both prints the reason and fails the
  // check.
  return false;
}

// Goes through every test instead of stopping at the first failure, and nothing sets `ok` back to
// true, so one start reports all the conflicts: `--headless --screenshot a.png --frames 0` prints
// two messages in a build that can draw. Run turns a false answer into exit status 2.
bool CheckFlagsServed(const RunOptions& o) {
  bool ok = true;
  if (o.video == VideoMode::Offscreen && !EngineHasModule("render")) ok = Refuse("--offscreen", "drawing");
  if (!o.screenshot.empty() && !EngineHasModule("render")) ok = Refuse("--screenshot", "drawing");
  if (!o.screenshot.empty() && o.video == VideoMode::Headless) {
    std::fprintf(stderr, "game: --screenshot needs a drawn frame: run with --offscreen instead of --headless\n");
    ok = false;
  }
  if (!o.screenshot.empty() && o.frames == 0) {
    std::fprintf(stderr, "game: --screenshot needs a drawn frame, and --frames 0 draws none\n");
    ok = false;
  }
  // The window is the mode chosen when no flag says otherwise, so a build without the drawing
  // layer runs the game only with --headless.
  if (o.video == VideoMode::Window && !EngineHasModule("render")) ok = Refuse("a window (no --headless)", "drawing");
  if (!o.inputFile.empty() && !EngineHasModule("input")) ok = Refuse("--input", "input");
  if (!o.recordFile.empty() && !EngineHasModule("input")) ok = Refuse("--record", "input");
  if (!o.cloudDir.empty() && !EngineHasModule("cloud")) ok = Refuse("--cloud-dir", "cloud");
  if (!o.servicesFile.empty() && !EngineHasModule("cloud")) ok = Refuse("--services", "cloud");
  if (!o.deepLink.empty() && !EngineHasModule("net")) ok = Refuse("--deep-link", "network");
  // Counted in bytes, and a link of exactly the limit passes. The test comes before the hand-off
  // in Run, so a longer link never reaches another process.
  if (o.deepLink.size() > DeepLinks::kMaxLinkBytes) {
    std::fprintf(stderr, "game: --deep-link: the link is longer than %zu bytes\n", DeepLinks::kMaxLinkBytes);
    ok = false;
  }
  return ok;
}

// The order matters: PrepareProcess sets the content and save folders and registers the types that
// the later steps rely on. Status 2 means options that cannot be served, 1 a failed check or run.
int Run(RunOptions& o, bool checkData) {
  if (!runner::PrepareProcess(o)) return 2;
  // Answered before CheckFlagsServed, so a build without the drawing layer can still validate data
  // although the default mode is a window.
  if (checkData) {
    LoadErrors errors;
    int n = CheckAllData(errors);
    for (auto& e : errors.list) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "check-data: %d error%s in %s\n", n, n == 1 ? "" : "s",
                 Application::ContentDirectory().c_str());
    // The count itself would not do as a status: the system keeps only its low eight bits, so 256
    // errors would read as 0.
    return n == 0 ? 0 : 1;
  }
  if (!CheckFlagsServed(o)) return 2;
  // A sign-in page's redirect goes to the game already running with this save folder.
  if (!o.deepLink.empty() && DeepLinks::HandOff(Application::SaveDirectory(), o.deepLink)) {
    Log::Info("Handed the deep link to the game running with this save folder");
    return 0;
  }
  // Set only once the hand-off has not taken place, so a process that merely passes its link on
  // never asks to listen.
  o.listenForDeepLinks = true;
  return runner::RunGame(o, nullptr);
}

// A file or folder named by an empty word is a slip, never a choice: an empty
// --save-dir would use the player's own store, an empty --record record nothing.
const CLI::Validator kNamed(
    [](const std::string& name) { return name.empty() ? std::string("needs a file or folder name, not ''") : ""; },
    "NAME");

}  // namespace

// The options are bound to `o` and the three flags by reference, and parsing writes into them, so
// they have their final values only after CLI11_PARSE.
int main(int argc, char** argv) {
  runner::InstallStopSignals();
  CLI::App app{"The game. Opens a window unless told otherwise."};
  RunOptions o;
  bool headless = false, offscreen = false, checkData = false;
  app.add_flag("--headless", headless, "No window, no sound: null video and audio");
  app.add_flag("--offscreen", offscreen, "Draw into memory instead of a window");
  app.add_option("--screenshot", o.screenshot, "Write the last frame as PNG")->check(kNamed);
  app.add_option("--scene", o.scene, "Start in this scene (a name of the build list, a path to a scene file, or NAME=FILE: the scene NAME read from FILE for the whole run) instead of the first of the build list");
  app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_flag("--fixed-clock", o.fixedClock, "Advance exactly 1/60 s per frame");
  // The callback records that the flag was given at all, so `--seed 0` is a real seed. Without it
  // PrepareProcess seeds from the steady clock.
  app.add_option("--seed", o.seed, "Seed the random source")->each([&](const std::string&) { o.seeded = true; });
  app.add_option("--input", o.inputFile, "Replay timed input events from FILE")->check(kNamed);
  app.add_option("--record", o.recordFile, "Write this run's input events to FILE")->check(kNamed);
  app.add_option("--dump-state", o.dumpState, "On exit, write every live object as JSON to FILE")->check(kNamed);
  app.add_option("--content", o.contentDir, "Read the authored data from DIR instead of data/")->check(kNamed);
  app.add_option("--save-dir", o.saveDir, "Keep the device store in DIR")->check(kNamed);
  app.add_option("--cloud-dir", o.cloudDir, "Keep the embedded cloud files in DIR")->check(kNamed);
  app.add_option("--device-id", o.deviceId, "Use ID as this device's identifier");
  app.add_option("--services", o.servicesFile, "Override fields of the service settings from FILE (JSON)")
      ->check(kNamed);
  app.add_flag("--offline", o.offline, "Start with the network unreachable");
  app.add_option("--utc", o.utc, "Fix the UTC clock (ISO 8601)");
  app.add_option("--deep-link", o.deepLink, "Deliver a deep link at start");
  app.add_flag("--check-data", checkData, "Validate all authored data and exit");
  app.add_option("--width", o.width, "Window or picture width in pixels")
      ->check(CLI::Range(1, RunOptions::kMaxFrameSide));
  app.add_option("--height", o.height, "Window or picture height in pixels")
      ->check(CLI::Range(1, RunOptions::kMaxFrameSide));
  // On a parse error, and also for --help, this macro prints the text and returns from main, so
  // nothing below runs.
  CLI11_PARSE(app, argc, argv);
  if (headless && offscreen) {
    std::fprintf(stderr, "game: --headless and --offscreen exclude each other\n");
    return 2;
  }
  // The test above has ruled out both flags together, so the order of the two conditions decides
  // nothing.
  o.video = headless ? VideoMode::Headless : offscreen ? VideoMode::Offscreen : VideoMode::Window;
  try {
    return Run(o, checkData);
  } catch (const std::exception& e) {
    Log::Error("uncaught failure: {}", e.what());
    return 3;
  }
}
