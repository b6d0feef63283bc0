#pragma once
// The game's start-up and run, shared by the runner and the tools that play
// the game in-process (the route driver): the process set up as the options
// say, every layer's types registered, the engine's systems installed, the
// start scene loaded, the frames run and the outputs finished.
#include "engine/runtime/RunOptions.h"

namespace runner {

// The content and save folders, the device id, reachability, the UTC
// clock and the random seed as `o` says, and every layer's types
// registered. False (with the reason on stderr) for a bad option.
bool PrepareProcess(const engine::RunOptions& o);

// Installs the engine's systems, loads the start scene (the first of the
// build list without --scene) and runs the frames; `afterFrame` is asked
// after every frame and ends the run when it answers true. Then the game
// quits as an app being closed and the outputs (record file, screenshot,
// state dump) are finished. The process's exit status.
int RunGame(const engine::RunOptions& o, bool (*afterFrame)());

}  // namespace runner
