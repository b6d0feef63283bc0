/*
 * Creates tweens, steers them through handles and advances them each frame. Every starter ends in
 * Values4, which stores start, end and an apply function in a TweenState owned by TweenSystem. A
 * handle holds only an id and looks the state up on each call, so one that outlives its tween does
 * nothing. Ending a tween sets its dead flag; Advance erases the dead ones after its loop.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

Tween::Values Lerp(const Tween::Values& a, const Tween::Values& b, float f) {
  Tween::Values v;
  for (size_t i = 0; i < v.size(); ++i) v[i] = a[i] + (b[i] - a[i]) * f;
  return v;
}

}  // namespace

// ---- handles ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr) {
    // Any negative count means endless, and 0 is raised to 1, so at least one pass runs.
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(const Object* owner, std::function<void()> fn) {
  if (!owner) {
    // The callback is dropped, but the tween itself runs on.
    ReportNoOwner("TweenHandle::OnComplete");
    return *this;
  }
  if (auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr) {
    s->onComplete = std::move(fn);
    s->completeOwner = owner;
  }
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr) s->ignoreTimeScale = ignore;
  return *this;
}

bool TweenHandle::IsPlaying() const {
  auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr;
  return s && s->owner && s->owner->alive;
}

void TweenHandle::Kill() {
  // Only marks the state, so a callback may call this while Advance is still walking the list.
  if (auto* s = TweenSystem::Get() ? TweenSystem::Get()->Find(id_) : nullptr) s->dead = true;
}

// ---- starting tweens ----

TweenHandle Tween::Values4(const Object* owner, Values from, Values to, float duration,
                           std::function<void(const Values&)> apply) {
  TweenSystem* sys = TweenSystem::Get();
  if (!sys) {
    Log::Error("Tween: no tween system is installed");
    return {};
  }
  // The empty handle has id 0, which Find refuses, so chained setters on it are harmless.
  if (!owner || !owner->IsAlive()) return {};
  auto s = std::make_unique<TweenState>();
  s->owner = owner->life();
  s->from = from;
  s->to = to;
  s->duration = std::max(duration, 0.0f);
  s->apply = std::move(apply);
  return TweenHandle(sys->Add(std::move(s)));
}

TweenHandle Tween::ScaleTo(Transform* target, Vector3 to, float duration) {
  if (!target) return {};
  Vector3 from = target->localScale();
  // The game object is the owner, so Advance stops the tween before the captured pointer is used
  // once that object is destroyed. The fourth value is unused.
  return Values4(target->gameObject(), {from.x, from.y, from.z, 0}, {to.x, to.y, to.z, 0}, duration,
                 [target](const Values& v) { target->SetLocalScale({v[0], v[1], v[2]}); });
}

TweenHandle Tween::ColorOf(const Object* owner, Color from, Color to, float duration,
                           std::function<void(Color)> apply) {
  return Values4(owner, {from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, duration,
                 [apply = std::move(apply)](const Values& v) { apply(Color{v[0], v[1], v[2], v[3]}); });
}

void Tween::StopAll() {
  if (auto* sys = TweenSystem::Get()) sys->StopAll();
}

// ---- the system ----

TweenSystem* TweenSystem::Get() { return Engine::Get().GetSystem<TweenSystem>(); }

uint64_t TweenSystem::Add(std::unique_ptr<TweenState> state) {
  state->id = ++nextId_;
  uint64_t id = state->id;
  tweens_.push_back(std::move(state));
  return id;
}

TweenState* TweenSystem::Find(uint64_t id) {
  if (id == 0) return nullptr;
  for (auto& t : tweens_)
    if (t->id == id) return t->dead ? nullptr : t.get();
  return nullptr;
}

void TweenSystem::StopAll() {
  for (auto& t : tweens_) t->dead = true;
}

void TweenSystem::OnTweens() { Advance(Time::deltaTime, Time::unscaledDeltaTime); }

void TweenSystem::Advance(float gameDelta, float realDelta) {
  // Tweens started by a completion callback wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // The vector holds pointers, so this reference stays valid when a callback adds a tween and
    // the vector grows.
    TweenState& t = *tweens_[i];
    if (t.dead) continue;
    if (!t.owner || !t.owner->alive) {
      t.dead = true;
      continue;
    }
    Step(t, t.ignoreTimeScale ? realDelta : gameDelta);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& t) { return t->dead; });
}

void TweenSystem::Step(TweenState& t, float delta) {
  t.elapsed += delta;
  // Six passes of 0.2 seconds end at 1.2; an endless tween has no end to reach.
  const double total = t.loops < 0 ? INFINITY : static_cast<double>(t.duration) * t.loops;
  if (t.elapsed >= total || t.duration <= 0) {
    // The last pass of a back-and-forth loop ends where the tween began when it is an even pass.
    bool endsAtStart = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
    // Writes the exact end value, so neither easing nor a late frame leaves a remainder. A
    // duration of 0 lands here on its first step, even when endless, which keeps the divisions
    // below away from zero.
    t.apply(endsAtStart ? t.from : t.to);
    // Set before the callback runs, so a handle used inside it no longer finds this tween.
    t.dead = true;
    if (t.onComplete && t.completeOwner) {
      auto fn = std::move(t.onComplete);
      fn();
    }
    return;
  }
  // With duration 0.5 and 1.2 elapsed, two passes are done and f is 0.2 / 0.5 = 0.4.
  double pass = std::floor(t.elapsed / t.duration);
  float f = static_cast<float>((t.elapsed - pass * t.duration) / t.duration);
  bool backward = t.loopType == LoopType::Yoyo && static_cast<int64_t>(pass) % 2 == 1;
  // The fraction is reversed before easing, so the way back retraces the same curve: 0.4 into a
  // backward pass evaluates at 0.6.
  t.apply(Lerp(t.from, t.to, Evaluate(t.ease, backward ? 1 - f : f)));
}

}  // namespace engine
