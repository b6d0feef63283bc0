#pragma once
// What the player does this frame: the keyboard state per key code and the
// touches on the screen (the mouse acts as touch 0 where no touch screen
// exists). Events come from the window, from a replay file or from tests;
// they queue up and become this frame's state when the frame's input step
// runs, so the state stays the same through the whole frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y growing upwards (the renderer's logical size when it sets one).
#include <cstdint>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/runtime/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

// One event as it enters the input queue.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;  // key events
  int pointerId = 0;            // pointer events
  Vector2 position;             // pointer events
  bool isKey() const { return kind == Kind::KeyDown || kind == Kind::KeyUp; }
  bool operator==(const InputEvent&) const = default;
};

class Input {
 public:
  // Held now; went down this frame; came up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // some key is held
  static bool anyKeyDown();  // some key went down this frame

  // The touches of this frame in the order they began; a touch that ended
  // stays for the frame of its end with the phase Ended.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Queues an event for the next input step.
  static void InjectKey(KeyCode key, bool down);
  // Began presses pointer `id`, Moved drags it, Ended lifts it.
  static void InjectPointer(int id, TouchPhase phase, Vector2 position);
  static void Inject(const InputEvent& event);

  // The frame's input step: the queued events become this frame's state.
  // A press and its release never fall in one frame: an event that would
  // undo what an earlier event of the same key or pointer did this frame
  // waits for the next frame, with the events after it. Events that change
  // nothing (a key down while held) are dropped. Returns the events that
  // took effect, in order.
  static std::vector<InputEvent> BeginFrame();

  // No key held, no touch, nothing queued.
  static void Reset();
};

}  // namespace engine
