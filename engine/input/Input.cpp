/*
 * Collects key, pointer and text events in a queue and turns them into one frame's input state.
 * The Inject functions filter and queue; BeginFrame clears what belonged to the last frame,
 * applies each queued event that may take effect now and keeps the rest in order for the next
 * call. The getters read the same static state, which BeginFrame changes once per frame. Nothing
 * here locks that state.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <set>

namespace engine {
namespace {

struct InputState {
  // One bit more than kMaxKeyCode, so the highest code is itself a valid index.
  std::bitset<kMaxKeyCode + 1> held, down, up;
  std::vector<Touch> touches;
  std::string typed;  // this frame's text with '\b' and '\n' for the editing keys
  bool textEntry = false;
  std::vector<InputEvent> queue;
};

InputState& State() {
  static InputState state;
  return state;
}

bool ValidKey(KeyCode key) {
  // The bitsets are indexed with operator[], which checks no bounds, so a code outside 1 to
  // kMaxKeyCode has to stop here.
  const int code = static_cast<int>(key);
  return code > 0 && code <= kMaxKeyCode;
}

// What a key or pointer event applies to: keys and pointers have separate numberings.
int Subject(const InputEvent& e) { return e.isKey() ? static_cast<int>(e.key) : -1 - e.pointerId; }

// The character an editing key stands for in the typed text, or 0.
char EditingChar(KeyCode key) {
  switch (key) {
    case KeyCode::Backspace: return '\b';
    case KeyCode::Return:
    case KeyCode::KeypadEnter: return '\n';
    default: return 0;
  }
}

// Text and the presses of editing keys: the events whose order the typed text keeps.
bool IsEditing(const InputEvent& e) {
  return e.kind == InputEvent::Kind::Text || (e.kind == InputEvent::Kind::KeyDown && EditingChar(e.key));
}

// The text without its control characters (U+0000 to U+001F and U+007F);
// nothing when it is not valid UTF-8 (a cut sequence, an overlong form, a
// surrogate or a code point beyond U+10FFFF).
std::optional<std::string> TypedText(const std::string& s) {
  // A value below the lowest for its length is an overlong form: C0 80 decodes to 0 in two bytes,
  // under 0x80, and is refused.
  static constexpr uint32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};  // by sequence length
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 110 means 2, 1110 means 3, 11110 means 4. Any
    // other byte from 0x80 up, a stray continuation byte included, gives 0.
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return std::nullopt;
    // The mask keeps the lead's payload bits. For C3 A9, n is 2 and the mask 0x1F, which leaves 3;
    // the loop then makes 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = cp << 6 | (next & 0x3Fu);
    }
    if (cp < kLowest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp >= 0x20 && cp != 0x7F) out.append(s, i, n);
    i += n;
  }
  return out;
}

Touch* FindTouch(std::vector<Touch>& touches, int id) {
  auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  // Points into the vector, so it holds only until a touch is added or removed.
  return it != touches.end() ? &*it : nullptr;
}

// Applied events changed the state, Dropped ones had nothing to change, and Wait keeps the event
// queued for the next frame.
enum class Outcome { Applied, Dropped, Wait };

Outcome ApplyKey(InputState& s, const InputEvent& e, bool changedThisFrame) {
  const size_t k = static_cast<size_t>(e.key);
  const bool pressing = e.kind == InputEvent::Kind::KeyDown;
  // Tested before the wait, so a repeated key down is dropped at once and does not hold up the
  // key's later events.
  if (s.held[k] == pressing) return Outcome::Dropped;
  if (changedThisFrame) return Outcome::Wait;
  s.held[k] = pressing;
  (pressing ? s.down : s.up)[k] = true;
  if (char c = EditingChar(e.key); pressing && c) s.typed += c;
  return Outcome::Applied;
}

Outcome ApplyPointer(InputState& s, const InputEvent& e) {
  Touch* t = FindTouch(s.touches, e.pointerId);
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      // An ended touch stays in the list until the next BeginFrame; a new press of the same id
      // waits for that, so one id never has two entries.
      if (t) return t->phase == TouchPhase::Ended ? Outcome::Wait : Outcome::Dropped;
      s.touches.push_back({e.pointerId, e.position, TouchPhase::Began});
      return Outcome::Applied;
    case InputEvent::Kind::PointerMove:
      if (!t || t->phase == TouchPhase::Ended) return Outcome::Dropped;
      if (t->position == e.position) return Outcome::Dropped;
      t->position = e.position;
      // A touch that began this frame keeps Began and only takes the new position; otherwise a
      // press followed by a drag would hide its start.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return Outcome::Applied;
    default:  // PointerUp
      if (!t || t->phase == TouchPhase::Ended) return Outcome::Dropped;
      // A quick tap spans two frames: the press shows as Began now, and the release is applied in
      // the next frame, when the phase has become Stationary.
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
  // An index out of range gives a default Touch, whose phase is Began, so compare with touchCount
  // first.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return State().touches; }

const std::string& Input::inputString() { return State().typed; }

void Input::SetTextEntry(bool on) {
  State().textEntry = on;
  // Without video there is no window to take text from: the flag alone.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || (SDL_IsTextInputActive() == SDL_TRUE) == on) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool Input::textEntry() { return State().textEntry; }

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

void Input::InjectText(const std::string& utf8) { Inject({InputEvent::Kind::Text, KeyCode::None, 0, {}, utf8}); }

void Input::Inject(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::Text) {
    auto text = TypedText(event.text);
    if (!text || text->empty()) return;
    InputEvent e = event;
    // Only the cleaned text is queued, so BeginFrame can append it unchecked.
    e.text = std::move(*text);
    State().queue.push_back(std::move(e));
    return;
  }
  // ApplyKey indexes the bitsets without a check and relies on this. Ids from 0 up also keep
  // Subject's numbers apart: pointer 0 becomes -1 and pointer 1 becomes -2, while keys are
  // positive.
  if (event.isKey() ? !ValidKey(event.key) : event.pointerId < 0) return;
  State().queue.push_back(event);
}

std::vector<InputEvent> Input::BeginFrame() {
  InputState& s = State();
  s.down.reset();
  s.up.reset();
  // Ended touches must go before the phases are reset, or they would turn Stationary and stay.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;

  s.typed.clear();

  std::vector<InputEvent> applied, waiting;
  // This `held` lists subjects with a waiting event, not the keys held down.
  std::set<int> changed, held;  // subjects changed this frame; subjects whose events wait
  bool editingWaits = false;    // some text or editing key waits: the ones behind it wait too
  for (const InputEvent& e : s.queue) {
    const bool editing = IsEditing(e);
    Outcome o = Outcome::Wait;
    if (e.kind == InputEvent::Kind::Text) {
      if (!editingWaits) {
        s.typed += e.text;
        o = Outcome::Applied;
      }
    } else if (const int subject = Subject(e); !held.contains(subject) && !(editing && editingWaits)) {
      // Reached only when nothing earlier of this subject waits. For down, up, down of a free key,
      // the first applies, the second waits and the third waits unexamined.
      o = e.isKey() ? ApplyKey(s, e, changed.contains(subject)) : ApplyPointer(s, e);
      if (o == Outcome::Applied) changed.insert(subject);
    }
    if (o == Outcome::Applied) {
      applied.push_back(e);
    } else if (o == Outcome::Wait) {
      waiting.push_back(e);
      if (e.kind != InputEvent::Kind::Text) held.insert(Subject(e));
      // Take "a", Backspace down, up, down, then "b". This frame types "a" and '\b'; the release
      // waits, and so do the second press and "b". The next frame applies only the release, and
      // the one after types '\b' and "b".
      editingWaits = editingWaits || editing;
    }
  }
  // Waiting events keep their order and stand ahead of whatever is injected later.
  s.queue = std::move(waiting);
  return applied;
}

void Input::Reset() {
  State() = InputState{};
  // The fresh state already has the flag off; this call also stops SDL's text input if it is
  // running.
  SetTextEntry(false);
}

}  // namespace engine
