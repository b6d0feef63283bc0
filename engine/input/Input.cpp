#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <set>

namespace engine {
namespace {

struct InputState {
  std::bitset<kMaxKeyCode + 1> held, down, up;
  std::vector<Touch> touches;
  std::vector<InputEvent> queue;
};

InputState& State() {
  static InputState state;
  return state;
}

bool ValidKey(KeyCode key) {
  const int code = static_cast<int>(key);
  return code > 0 && code <= kMaxKeyCode;
}

// What an event applies to: keys and pointers have separate numberings.
int Subject(const InputEvent& e) { return e.isKey() ? static_cast<int>(e.key) : -1 - e.pointerId; }

Touch* FindTouch(std::vector<Touch>& touches, int id) {
  auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  return it != touches.end() ? &*it : nullptr;
}

enum class Outcome { Applied, Dropped, Wait };

Outcome ApplyKey(InputState& s, const InputEvent& e, bool changedThisFrame) {
  const size_t k = static_cast<size_t>(e.key);
  const bool pressing = e.kind == InputEvent::Kind::KeyDown;
  if (s.held[k] == pressing) return Outcome::Dropped;
  if (changedThisFrame) return Outcome::Wait;
  s.held[k] = pressing;
  (pressing ? s.down : s.up)[k] = true;
  return Outcome::Applied;
}

Outcome ApplyPointer(InputState& s, const InputEvent& e) {
  Touch* t = FindTouch(s.touches, e.pointerId);
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      if (t) return t->phase == TouchPhase::Ended ? Outcome::Wait : Outcome::Dropped;
      s.touches.push_back({e.pointerId, e.position, TouchPhase::Began});
      return Outcome::Applied;
    case InputEvent::Kind::PointerMove:
      if (!t || t->phase == TouchPhase::Ended) return Outcome::Dropped;
      if (t->position == e.position) return Outcome::Dropped;
      t->position = e.position;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return Outcome::Applied;
    default:  // PointerUp
      if (!t || t->phase == TouchPhase::Ended) return Outcome::Dropped;
      if (t->phase == TouchPhase::Began) return Outcome::Wait;
      t->position = e.position;
      t->phase = TouchPhase::Ended;
      return Outcome::Applied;
  }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && State().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && State().down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && State().up[static_cast<size_t>(key)]; }
bool Input::anyKey() { return State().held.any(); }
bool Input::anyKeyDown() { return State().down.any(); }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return State().touches; }

void Input::InjectKey(KeyCode key, bool down) {
  Inject({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, 0, {}});
}

void Input::InjectPointer(int id, TouchPhase phase, Vector2 position) {
  InputEvent e{InputEvent::Kind::PointerMove, KeyCode::None, id, position};
  if (phase == TouchPhase::Began) e.kind = InputEvent::Kind::PointerDown;
  if (phase == TouchPhase::Ended) e.kind = InputEvent::Kind::PointerUp;
  if (phase == TouchPhase::Stationary) return;  // staying put is no event
  Inject(e);
}

void Input::Inject(const InputEvent& event) {
  if (event.isKey() ? !ValidKey(event.key) : event.pointerId < 0) return;
  State().queue.push_back(event);
}

std::vector<InputEvent> Input::BeginFrame() {
  InputState& s = State();
  s.down.reset();
  s.up.reset();
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;

  std::vector<InputEvent> applied, waiting;
  std::set<int> changed, held;  // subjects changed this frame; subjects whose events wait
  for (const InputEvent& e : s.queue) {
    const int subject = Subject(e);
    Outcome o = Outcome::Wait;
    if (!held.contains(subject))
      o = e.isKey() ? ApplyKey(s, e, changed.contains(subject)) : ApplyPointer(s, e);
    if (o == Outcome::Applied) {
      applied.push_back(e);
      changed.insert(subject);
    } else if (o == Outcome::Wait) {
      waiting.push_back(e);
      held.insert(subject);
    }
  }
  s.queue = std::move(waiting);
  return applied;
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
