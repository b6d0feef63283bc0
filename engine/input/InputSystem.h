#pragma once
// The input step of the frame: reads the window's events (when a window
// exists), feeds the replayed events due this frame, turns the queue into
// this frame's state and writes what took effect to the record file.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

union SDL_Event;

namespace engine {

class InputSystem : public EngineSystem {
 public:
  InputSystem(bool pollWindow, std::vector<TimedInputEvent> replay, std::unique_ptr<InputRecorder> recorder);
  ~InputSystem() override;

  void OnInput() override;
  bool TakesInputWhileSuspended() const override { return true; }
  // Closes the record file; a record that could not be written is an error.
  void OnShutdown() override;
  // Blocks until the window has an event (or `seconds` pass) and handles it.
  void OnWaitInBackground(double seconds) override;

  // Turns one window event into input (quit requests, keys, typed text, mouse, fingers).
  void HandleSdlEvent(const SDL_Event& e);

  // How a point of the window (pixels from its top-left corner) becomes a
  // screen point (frame pixels from the bottom-left corner). The drawing
  // layer sets it when it scales the frame into the window itself; without
  // one, the renderer's logical size is the screen when set (SDL then maps
  // events into it), else the window's own size. Null restores the default.
  using WindowMapping = std::function<Vector2(Vector2 windowPoint)>;
  static void SetWindowMapping(WindowMapping mapping);

 private:
  void PollWindow();
  void HandleWindowEvent(unsigned char event);
  int FingerSlot(int64_t finger, bool create);

  // Why the application is away; any of them is the background.
  enum Away : unsigned { kMinimised = 1, kHidden = 2, kSuspended = 4 };
  void SetAway(Away reason, bool away);
  unsigned away_ = 0;
  bool pollWindow_;
  std::vector<TimedInputEvent> replay_;
  size_t nextReplay_ = 0;
  std::unique_ptr<InputRecorder> recorder_;
  std::map<int64_t, int> fingers_;  // SDL finger ids to fingerIds, lowest free first
};

void RegisterInputTypes();
// Replays options.inputFile and records to options.recordFile; a file that
// cannot be read or written (at the start or during the run) is an error in
// the log and ends the run.
void InstallInputSystems(const RunOptions& options);

}  // namespace engine
