#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <set>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

InputSystem::WindowMapping& Mapping() {
  static InputSystem::WindowMapping mapping;
  return mapping;
}

SDL_Window* WindowOf(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  return window ? window : SDL_GetKeyboardFocus();
}

// The size of the space that event coordinates are in: the renderer's
// logical size when it sets one (SDL maps events into it), else the window's.
Vector2 EventSpace(SDL_Window* window) {
  int w = 0, h = 0;
  if (!window) return {};
  if (SDL_Renderer* r = SDL_GetRenderer(window); r && !Mapping()) SDL_RenderGetLogicalSize(r, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// A point of the event space (origin top-left, y down) as a screen point.
Vector2 ToScreen(SDL_Window* window, Vector2 p) {
  if (Mapping()) return Mapping()(p);
  return {p.x, EventSpace(window).y - p.y};
}

}  // namespace

InputSystem::InputSystem(bool pollWindow, std::vector<TimedInputEvent> replay,
                         std::unique_ptr<InputRecorder> recorder)
    : pollWindow_(pollWindow), replay_(std::move(replay)), recorder_(std::move(recorder)) {}

InputSystem::~InputSystem() { OnShutdown(); }

void InputSystem::OnInput() {
  if (pollWindow_) PollWindow();
  const int64_t frame = Time::frameCount;
  for (; nextReplay_ < replay_.size() && replay_[nextReplay_].frame <= frame; ++nextReplay_)
    Input::Inject(replay_[nextReplay_].event);
  auto applied = Input::BeginFrame();
  // A record cut short is no record of the run: the run ends, and fails at shutdown.
  if (recorder_ && !recorder_->Write(frame, applied)) Application::Quit();
}

void InputSystem::OnShutdown() {
  if (away_ != 0) Application::SetInBackground(false);
  away_ = 0;
  if (!recorder_) return;
  std::string error;
  if (!recorder_->Close(error)) Log::Error("{}", error);
  recorder_.reset();
}

void InputSystem::OnWaitInBackground(double seconds) {
  if (!pollWindow_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(seconds * 1000)) == 0) return;
  HandleSdlEvent(e);
  PollWindow();
}

// Minimised and backgrounded at once is one pause; it ends when every reason has.
void InputSystem::SetAway(Away reason, bool away) {
  const bool was = away_ != 0;
  away_ = away ? (away_ | reason) : (away_ & ~reason);
  const bool now = away_ != 0;
  if (now == was) return;
  Application::SetInBackground(now);
  Engine::Get().SendApplicationPause(now);
}

void InputSystem::PollWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // SDL starts text entry with the video; it stays on only while a field wants text.
  Input::SetTextEntry(Input::textEntry());
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleSdlEvent(e);
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    // Going to the background (a phone's home button, a minimised or hidden
    // window) and coming back reach every behaviour as the pause notification.
    case SDL_APP_WILLENTERBACKGROUND: SetAway(kSuspended, true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetAway(kSuspended, false); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (Input::textEntry()) Input::InjectText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The mouse is touch 0 where no touch screen exists (SDL also sends
      // mouse events made up from fingers; those are left out).
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      if (SDL_GetNumTouchDevices() > 0) break;
      Input::InjectPointer(0, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                           ToScreen(WindowOf(e.button.windowID), {float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (!(e.motion.state & SDL_BUTTON_LMASK) || e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (SDL_GetNumTouchDevices() > 0) break;
      Input::InjectPointer(0, TouchPhase::Moved, ToScreen(WindowOf(e.motion.windowID), {float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      SDL_Window* window = WindowOf(e.tfinger.windowID);
      const Vector2 space = EventSpace(window);  // finger positions are fractions of it
      const Vector2 pos = ToScreen(window, {e.tfinger.x * space.x, e.tfinger.y * space.y});
      const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      Input::InjectPointer(id, phase, pos);
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    default: break;
  }
}

void InputSystem::HandleWindowEvent(unsigned char event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED: SetAway(kMinimised, true); break;
    // A minimised window comes back restored, or maximised if it was.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: SetAway(kMinimised, false); break;
    case SDL_WINDOWEVENT_HIDDEN: SetAway(kHidden, true); break;
    case SDL_WINDOWEVENT_SHOWN: SetAway(kHidden, false); break;
    default: break;
  }
}

int InputSystem::FingerSlot(int64_t finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  std::set<int> used;
  for (const auto& entry : fingers_) used.insert(entry.second);
  int id = 0;
  while (used.contains(id)) ++id;
  fingers_[finger] = id;
  return id;
}

void InputSystem::SetWindowMapping(WindowMapping mapping) { Mapping() = std::move(mapping); }

void RegisterInputTypes() {}  // the input layer has no component types

void InstallInputSystems(const RunOptions& options) {
  Input::Reset();
  std::vector<TimedInputEvent> replay;
  if (!options.inputFile.empty()) {
    std::string error;
    if (auto events = InputScript::Load(options.inputFile, error)) {
      replay = std::move(*events);
    } else {
      Log::Error("{}", error);
      Application::Quit();
    }
  }
  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordFile.empty()) {
    recorder = std::make_unique<InputRecorder>();
    std::string error;
    if (!recorder->Open(options.recordFile, error)) {
      Log::Error("{}", error);
      Application::Quit();
      recorder.reset();
    }
  }
  const bool pollWindow = options.video != VideoMode::Headless;
  Engine::Get().AddSystem(std::make_unique<InputSystem>(pollWindow, std::move(replay), std::move(recorder)));
}

}  // namespace engine
