/*
 * Steps the enabled animators through their controllers' states. A step takes at most one
 * transition, moves the state's time on, applies the clip's sprite frame and curves, and fires the
 * events it passed. Events come last because a handler may destroy the animator or change its
 * state. Parameters live in values_, indexed like the controller's parameter list, and wait there
 * until the next step judges transitions. Each state entry and each reset raises serial_, which is
 * how event firing notices a change made by a handler.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr int kMaxLoopsPerStep = 64;  // events fired for one huge step of a looping clip
constexpr float kTimeSlack = 1e-5f;

std::vector<Animator*>& Registry() {
  static std::vector<Animator*> r;
  return r;
}
// Depth of nested AdvanceAll calls; only the outermost may compact the registry, as the others are
// still being indexed.
int gAdvancing = 0;

const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

GameObject* Target(GameObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

void Animator::Fields(FieldSet& f) {
  f("controller", controller_);
  f("speed", speed_);
}

// Every event names a method some component of the object registers, and
// every curve and frame has something to drive.
void Animator::OnLoaded(LoadContext& ctx) {
  const AnimatorController* c = controller();
  if (!c) return;
  GameObject& go = *gameObject();
  for (const AnimationClip& clip : c->clips) {
    for (const AnimationEvent& e : clip.events)
      if (!LoadContext::ObjectHasMethod(go, e.method))
        ctx.Error("controller", "clip '" + clip.name + "' calls '" + e.method + "' at " + std::to_string(e.time) +
                                    " s, and no component of the object registers it");
    for (const ClipCurve& curve : clip.curves) {
      // The checks run from name to object to component, since the trial bind needs the first two.
      // An empty setter from it means the target lacks the value.
      const AnimatedProperties::Binder* binder = AnimatedProperties::Find(curve.property);
      GameObject* target = Target(go, curve.path);
      if (!binder) {
        ctx.Error("controller", "clip '" + clip.name + "' animates '" + curve.property + "', which is no animated value");
      } else if (!target) {
        ctx.Error("controller", "clip '" + clip.name + "' animates '" + curve.path + "', which is no child object");
      } else if (!(*binder)(*target)) {
        ctx.Error("controller", "clip '" + clip.name + "' animates '" + curve.property + "', which object '" +
                                    target->name + "' does not have");
      }
    }
    if (!clip.frames.empty() && !go.GetComponent<SpriteRenderer>())
      ctx.Error("controller", "clip '" + clip.name + "' shows sprite frames and the object has no SpriteRenderer");
  }
}

void Animator::OnEnable() {
  registryIndex_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void Animator::OnDisable() {
  auto& r = Registry();
  // The slot is emptied rather than erased: AdvanceAll may be in the middle of its loop, and
  // erasing would shift the indices other animators hold.
  if (registryIndex_ >= 0 && registryIndex_ < static_cast<int>(r.size()) && r[static_cast<size_t>(registryIndex_)] == this)
    r[static_cast<size_t>(registryIndex_)] = nullptr;
  registryIndex_ = -1;
  // Disabling just the component keeps its state and parameters; deactivating the object or a
  // parent makes it start afresh.
  if (!gameObject()->activeInHierarchy()) Reset();
}

void Animator::AdvanceAll(float dt) {
  auto& r = Registry();
  ++gAdvancing;
  // The count is taken up front, so animators enabled during the loop get their first step in the
  // next pass. Access is by index because OnEnable may reallocate the vector.
  const size_t n = r.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = r[i];
    if (a && a->gameObject()->activeInHierarchy()) a->Advance(dt);
  }
  if (--gAdvancing == 0) {
    // Compacts the registry, keeping the order animators were enabled in.
    size_t k = 0;
    // With slots A, empty, C, the result is A at 0 and C at 1. Each registryIndex_ must be
    // rewritten along with the move, or OnDisable would miss its slot.
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i]) {
        r[i]->registryIndex_ = static_cast<int>(k);
        r[k++] = r[i];
      }
    r.resize(k);
  }
}

void Animator::SetController(AnimatorController* controller) {
  controller_ = controller;
  // Values, bindings and the state index all refer to positions in the old controller, so none may
  // outlive it.
  Reset();
}

void Animator::Reset() {
  values_.clear();
  // No state is current until the next Advance enters the default one, or Play picks another.
  state_ = -1;
  time_ = 0;
  shownFrame_ = shownClip_ = -1;
  bindings_.clear();
  bound_.clear();
  ++serial_;
}

void Animator::Prepare() {
  const AnimatorController* c = controller();
  // A size mismatch marks values that are not set up yet. Once they are, further calls leave them
  // alone, so setters can call this freely.
  if (!c || values_.size() == c->parameters.size()) return;
  values_.assign(c->parameters.size(), 0);
}

// Gives the parameter's index, or -1 with a warning when the name is unknown or its type differs;
// setters then change nothing and getters return 0 or false.
int Animator::Param(const std::string& name, AnimatorParameterType type) const {
  const AnimatorController* c = controller();
  int i = c ? c->ParameterIndex(name) : -1;
  if (i < 0) {
    Log::Warning("Animator of '{}': no parameter '{}'", gameObject()->name, name);
    return -1;
  }
  if (c->parameters[static_cast<size_t>(i)].type != type) {
    Log::Warning("Animator of '{}': parameter '{}' is not of type {}", gameObject()->name, name, ParameterTypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetInteger(const std::string& name, int value) {
  Prepare();
  if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Int);
  // Getters are const and cannot call Prepare, so values_ may still be empty here and the
  // parameter reads as 0.
  return i >= 0 && i < static_cast<int>(values_.size()) ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  Prepare();
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(const std::string& name) {
  Prepare();
  // Stays set until a transition that names it is taken, or until ResetTrigger or Reset, so it may
  // be raised well before a transition can use it.
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  Prepare();
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorController* c = controller();
  int s = c ? c->StateIndex(state) : -1;
  // A negative layer is accepted and means layer 0, the one layer there is.
  if (s < 0 || layer > 0) {
    Log::Warning("Animator of '{}': no state '{}' on layer {}", gameObject()->name, state, layer < 0 ? 0 : layer);
    return;
  }
  Prepare();
  // An infinite time means no start was asked for: the current state runs on, and another state
  // starts at 0. A finite time re-enters even the current state, so 0.5 on a 2 s clip starts it at
  // 1 s.
  if (s == state_ && std::isinf(normalizedTime)) return;
  const AnimationClip* clip = c->ClipOf(s);
  float length = clip ? clip->length : 0;
  Enter(s, std::isinf(normalizedTime) ? 0 : normalizedTime * length);
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  const AnimatorController* c = controller();
  if (!c || c->states.empty()) return none;
  // Before the first step this already names the default state, although it has not been entered.
  int s = state_ >= 0 ? state_ : c->defaultState;
  return c->states[static_cast<size_t>(s)].name;
}

float Animator::normalizedTime() const {
  const AnimatorController* c = controller();
  const AnimationClip* clip = c ? c->ClipOf(state_) : nullptr;
  return clip && clip->length > 0 ? time_ / clip->length : 0;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  // Lets the first step fire events that lie exactly on the start time, such as one at 0.
  startInclusive_ = true;
  ++serial_;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // Normalized time is not wrapped: 5 s into a 2 s loop it is 2.5, so an exit time of 2 waits for
  // two full loops. Without a clip it stays 0, and an exit time above 0 is never reached.
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  // All conditions must hold; an empty list leaves the exit time alone to decide.
  for (const AnimatorCondition& c : t.conditions) {
    int v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& t) {
  const AnimatorController* c = controller();
  // Uses up only the triggers this transition names; others stay raised for later transitions.
  for (const AnimatorCondition& cond : t.conditions)
    if (c->parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(cond.parameter)] = 0;
  Enter(t.to, 0);
}

// One transition at most per step: any-state transitions first, then the
// current state's, each list in authored order.
void Animator::DescribeState(std::vector<std::pair<std::string, std::string>>& out) const {
  out.emplace_back("state", currentStateName());
  out.emplace_back("speed", std::to_string(speed_));
  // Without a controller, or before Prepare has filled values_, no parameters are listed.
  const AnimatorController* c = controller();
  if (!c) return;
  for (size_t i = 0; i < c->parameters.size() && i < values_.size(); ++i)
    out.emplace_back("parameter " + c->parameters[i].name, std::to_string(values_[i]));
}

void Animator::EvaluateTransitions() {
  const AnimatorController* c = controller();
  // Without the self check, an any-state transition whose condition stays true would re-enter its
  // state every step and hold the clip at its start.
  for (const AnimatorTransition& t : c->anyStateTransitions)
    if ((t.to != state_ || t.canTransitionToSelf) && Holds(t)) return Take(t);
  for (const AnimatorTransition& t : c->states[static_cast<size_t>(state_)].transitions)
    if (Holds(t)) return Take(t);
}

void Animator::Advance(float dt) {
  const AnimatorController* c = controller();
  if (!c || c->states.empty()) return;
  Prepare();
  if (state_ < 0) Enter(c->defaultState, 0);
  // Judged on the time the previous step reached. It must run before state, clip and from are
  // read, so that these belong to the state just entered.
  EvaluateTransitions();
  const AnimatorState& state = c->states[static_cast<size_t>(state_)];
  const AnimationClip* clip = c->ClipOf(state_);
  float from = time_;
  time_ += dt * speed_ * state.speed;
  if (!clip) return;
  // Read and cleared before events fire, because a handler's Play sets the flag again for the next
  // step.
  bool inclusive = startInclusive_;
  startInclusive_ = false;
  Apply(*clip, time_);
  FireEvents(*clip, from, time_, inclusive);
}

const std::vector<PropertySetter>& Animator::Bindings(int clip) {
  const AnimatorController* c = controller();
  if (bindings_.size() != c->clips.size()) {
    bindings_.assign(c->clips.size(), {});
    bound_.assign(c->clips.size(), false);
  }
  auto& out = bindings_[static_cast<size_t>(clip)];
  // Needs its own flag, as a clip without curves also has an empty list. A target missing at the
  // first bind is not looked for again until Reset.
  if (!bound_[static_cast<size_t>(clip)]) {
    bound_[static_cast<size_t>(clip)] = true;
    for (const ClipCurve& curve : c->clips[static_cast<size_t>(clip)].curves) {
      const AnimatedProperties::Binder* binder = AnimatedProperties::Find(curve.property);
      GameObject* target = Target(*gameObject(), curve.path);
      // An empty setter is stored for a curve that finds nothing, so that index i in this list
      // still matches curve i in Apply.
      out.push_back(binder && target ? (*binder)(*target) : PropertySetter{});
    }
  }
  return out;
}

void Animator::Apply(const AnimationClip& clip, float time) {
  // At 5.5 s a looping 2 s clip shows 1.5 s, and one that does not loop holds at 2 s.
  float t = clip.length > 0 ? (clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length)) : 0;
  // The index comes from the clip's address, so the clip must be an element of the controller's
  // own list.
  int clipIndex = static_cast<int>(&clip - controller()->clips.data());
  if (!clip.frames.empty()) {
    int frame = clip.FrameAt(t);
    // The sprite is written only when the frame or clip changes, so one set by other code stays
    // until then.
    if (frame != shownFrame_ || clipIndex != shownClip_) {
      if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
      if (renderer_) renderer_->sprite = clip.frames[static_cast<size_t>(frame)].sprite;
      shownFrame_ = frame;
    }
  }
  // Set for clips without frames too, so that returning to a clip with frames writes its sprite
  // again.
  shownClip_ = clipIndex;
  const auto& setters = Bindings(clipIndex);
  for (size_t i = 0; i < setters.size(); ++i)
    if (setters[i]) setters[i](clip.curves[i].curve.Evaluate(t));
}

// Each event fires once as playback passes its time, also when one step
// skips over it or wraps around a loop. A handler that destroys or
// deactivates the object, disables the animator or changes its state stops
// the rest.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusive) {
  // Playback running backwards, from a negative speed, fires no events.
  if (clip.events.empty() || to < from) return;
  Ref<Animator> self(this);
  GameObject* go = gameObject();
  Ref<GameObject> alive(go);
  unsigned serial = serial_;
  auto fire = [&](const AnimationEvent& e) {
    go->SendMessage(e.method, e.arg);
    // The order matters: self is tested first because enabled() and serial_ belong to the
    // animator, and alive before go is used.
    return self && alive && go->activeInHierarchy() && !go->destroyRequested() && enabled() && serial == serial_;
  };
  // Windows of consecutive steps tile the time line, shifted by a little so
  // that rounding in a loop's arithmetic neither skips nor repeats an event.
  const float lo = inclusive ? from - kTimeSlack : from + kTimeSlack, hi = to + kTimeSlack;
  // Open below and closed above: after steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 has fired in
  // the first and is shut out of the second.
  auto due = [&](float t) { return t > lo && t <= hi; };
  if (!clip.loop || clip.length <= 0) {
    // An event placed after the clip's end never fires. Looping clips of zero length also come
    // here, which avoids dividing by the length below.
    for (const AnimationEvent& e : clip.events)
      if (e.time <= clip.length && due(e.time) && !fire(e)) return;
    return;
  }
  float len = clip.length;
  // One loop early for rounding in the division, but never before the
  // first loop: an event at the very end would fire as playback starts.
  long first = static_cast<long>(std::floor(from / len)) - 1;
  if (from >= 0) first = std::max(first, 0L);
  // Caps the work of a huge step; events in loops beyond the cap are dropped, not put off.
  long last = std::min(static_cast<long>(std::floor(to / len)), first + kMaxLoopsPerStep);
  for (long k = first; k <= last; ++k)
    for (const AnimationEvent& e : clip.events) {
      // For a 1 s loop with an event at 0.25, a step from 0.9 to 1.3 tries loops 0 and 1: 0.25 is
      // already past, and 1.25 fires.
      float t = static_cast<float>(k) * len + e.time;
      if (due(t) && !fire(e)) return;
    }
}

}  // namespace engine
