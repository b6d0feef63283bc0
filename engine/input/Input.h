#pragma once
// What the player does this frame: the keyboard state per key code, the text
// typed and the touches on the screen (the mouse acts as touch 0 where no
// touch screen exists). Events come from the window, from a replay file or
// from tests; they queue up and become this frame's state when the frame's
// input step runs, so the state stays the same through the whole frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y growing upwards (the renderer's logical size when it sets one).
#include <cstdint>
#include <string>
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
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Text };
  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;  // key events
  int pointerId = 0;            // pointer events
  Vector2 position;             // pointer events
  std::string text = {};        // text events: what was typed, UTF-8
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

  // The text typed this frame, UTF-8, in the order it came. Keys alone type
  // nothing: the text comes from the system's text entry (which knows the
  // keyboard layout, dead keys and input methods). Like the text, each press
  // of Backspace this frame puts a '\b' and each press of Return or
  // KeypadEnter a '\n' at its place, so an editor can replay the frame's
  // typing in order.
  static const std::string& inputString();

  // Whether a text field wants typed text. The window sends text only while
  // this is on (the system's text entry, with its on-screen keyboard or input
  // method, is started and stopped with it).
  static void SetTextEntry(bool on);
  static bool textEntry();

  // Queues an event for the next input step.
  static void InjectKey(KeyCode key, bool down);
  // Began presses pointer `id`, Moved drags it, Ended lifts it.
  static void InjectPointer(int id, TouchPhase phase, Vector2 position);
  // Typed text, UTF-8. Control characters in it are left out (Backspace
  // and Return are keys); text that is not valid UTF-8 is dropped whole.
  static void InjectText(const std::string& utf8);
  static void Inject(const InputEvent& event);

  // The frame's input step: the queued events become this frame's state.
  // A press and its release never fall in one frame: an event that would
  // undo what an earlier event of the same key or pointer did this frame
  // waits for the next frame, with the events after it. Typed text and the
  // presses of the editing keys (Backspace, Return, KeypadEnter) keep their
  // order: once one of them waits, the ones behind it wait too. Events that
  // change nothing (a key down while held) are dropped. Returns the events
  // that took effect, in order.
  static std::vector<InputEvent> BeginFrame();

  // No key held, no touch, no text, nothing queued, text entry off.
  static void Reset();
};

}  // namespace engine
