// Plays a route through the game's on-screen controls, headless on the fixed
// clock, and writes what it pressed as a replay file (the runner's --record
// format). See README.md beside this file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/GameRun.h"
#include "app/StopSignals.h"
#include "tools/route_driver/PlantSave.h"
#include "tools/route_driver/RouteDriver.h"

namespace {

namespace fs = std::filesystem;

// DriveAfterFrame takes no arguments, so it finds the driver through this pointer. Drive sets it
// just before RunGame and clears it after, since the driver is a local there; a frame callback
// outside that span would dereference null.
route::RouteDriver* driver = nullptr;
bool DriveAfterFrame() { return driver->AfterFrame(); }

struct Args {
  std::string route, record, saveDir, dumpState, contentDir;
  bool plantOnly = false;
};

// What a reader of the replay file needs: where the route starts, when each
// step ended and the frames to replay. Comments, so the file replays as is.
bool AppendTrailer(const std::string& path, const route::Route& r, const route::RouteDriver& d) {
  // Append mode keeps the presses already recorded in the file and puts the trailer after them.
  std::ofstream out(path, std::ios::app);
  out << "# route " << fs::path(r.file).filename().string() << ": scene "
      << fs::path(r.start.scene).filename().string() << ", seed " << r.start.seed << "\n";
  // Step ends and steps are paired by index, so there must be no more ends than steps; Drive
  // checks that the counts match before calling.
  for (size_t i = 0; i < d.stepEnds().size(); ++i)
    out << "# step " << i + 1 << " (" << r.steps[i].Describe() << ") ended at frame " << d.stepEnds()[i] << "\n";
  out << "# frames: " << d.stepEnds().back() << "\n";
  // Closing first flushes the buffer, so a write that fails only at that point still shows in the
  // stream state returned below.
  out.close();
  return static_cast<bool>(out);
}

engine::RunOptions OptionsFor(const route::Route& r, const Args& a, const std::string& recordTo) {
  engine::RunOptions o;
  o.video = engine::VideoMode::Headless;
  o.fixedClock = true;
  o.seed = static_cast<uint64_t>(r.start.seed);
  o.seeded = true;
  o.scene = r.SceneArgument();
  o.saveDir = a.saveDir;
  o.recordFile = recordTo;
  o.dumpState = a.dumpState;
  o.contentDir = a.contentDir;
  return o;
}

int Drive(const route::Route& r, const Args& a) {
  // The game records to this side file, so an earlier replay at the --record path survives a run
  // that fails.
  const std::string partial = a.record + ".partial";
  engine::RunOptions o = OptionsFor(r, a, partial);
  if (!runner::PrepareProcess(o)) return 2;
  route::RouteDriver d(r);
  driver = &d;
  const int status = runner::RunGame(o, DriveAfterFrame);
  driver = nullptr;
  // Status 0 alone is not success: with 5 steps and 3 recorded ends the game stopped early, and
  // the result is 1. A nonzero game status is passed on unchanged.
  if (d.failed() || status != 0 || d.stepEnds().size() != r.steps.size()) {
    std::fprintf(stderr, "route-driver: %s\n", d.failed() ? d.failure().c_str() : "the game ended before the route");
    std::fprintf(stderr, "route-driver: what was pressed is in %s; %s is unchanged\n", partial.c_str(),
                 a.record.c_str());
    return status != 0 ? status : 1;
  }
  std::error_code ec;
  // The rename runs only once the trailer is written, and the comma then yields ec as the
  // condition. This overload reports through ec instead of throwing. Both names share a folder, so
  // the rename replaces the old replay in one move.
  if (!AppendTrailer(partial, r, d) || (fs::rename(partial, a.record, ec), ec)) {
    std::fprintf(stderr, "route-driver: %s: cannot be written\n", a.record.c_str());
    return 1;
  }
  for (size_t i = 0; i < r.steps.size(); ++i)
    std::printf("step %zu (%s) ended at frame %lld\n", i + 1, r.steps[i].Describe().c_str(),
                static_cast<long long>(d.stepEnds()[i]));
  std::printf("frames: %lld\nreplay: game --headless --scene %s --fixed-clock --seed %lld --save-dir DIR --input %s "
              "--frames %lld\n",
              static_cast<long long>(d.stepEnds().back()), o.scene.c_str(), static_cast<long long>(r.start.seed),
              a.record.c_str(), static_cast<long long>(d.stepEnds().back()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  runner::InstallStopSignals();
  CLI::App app{"Plays a route through the game's controls and writes what it pressed as a replay file."};
  Args a;
  app.add_option("route", a.route, "The route file (JSON)")->required();
  app.add_option("--save-dir", a.saveDir, "A fresh save folder: the route's start is planted there")->required();
  app.add_option("--record", a.record, "Write the replay file here (needed unless --plant-only)");
  app.add_option("--dump-state", a.dumpState, "On the route's end, write every live object as JSON to FILE");
  app.add_option("--content", a.contentDir, "Read the authored data from DIR instead of data/");
  app.add_flag("--plant-only", a.plantOnly, "Only plant the route's start into the save folder, for a replay");
  CLI11_PARSE(app, argc, argv);
  // Checked by hand because --record is optional to the parser: --plant-only works without it.
  if (!a.plantOnly && a.record.empty()) {
    std::fprintf(stderr, "route-driver: --record FILE is needed to drive a route\n");
    return 2;
  }
  engine::LoadErrors errors;
  const std::optional<route::Route> r = route::LoadRoute(a.route, errors);
  if (!r) {
    for (const auto& e : errors.list) std::fprintf(stderr, "%s\n", e.c_str());
    return 2;
  }
  std::string error;
  // Planting comes before the --plant-only exit, so a replay's folder gets the same start as a
  // driven run.
  if (!route::PlantSaveFolder(r->start.plant, a.saveDir, error)) {
    std::fprintf(stderr, "route-driver: %s\n", error.c_str());
    return 2;
  }
  if (a.plantOnly) return 0;
  try {
    return Drive(*r, a);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "route-driver: uncaught failure: %s\n", e.what());
    return 3;
  }
}
