/*
 * Runs coroutines cooperatively on the calling thread. Start takes a routine to its first wait;
 * each wait records its condition in the shared RoutineState, and ResumeFrame or ResumeFixed
 * resumes the routine once that is met. In that state, root is the coroutine to destroy and leaf
 * the one to resume. Entries that ended stay in routines_ until a sweep with depth_ at 0, so the
 * loops can go by index while routines start and stop others.
 */
#include "engine/runtime/Routine.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
// Logs the exception being handled.
void ReportFailure() {
  // A bare throw is valid only while an exception is being handled; called at any other time it
  // would end the program.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine failed: {}", e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  ReportFailure();
  if (state) state->stopped = true;  // ends the whole chain, parents included
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopped;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  // Resuming goes straight to the coroutine that waits, which may be nested below the root.
  s->leaf = h;
  s->wait = kind;
  switch (kind) {
    // A wait begun in frame 10 is ready from frame 11, so a routine resumed in this pass cannot go
    // round twice in one frame.
    case WaitKind::NextFrame: s->frame = Time::frameCount; break;
    case WaitKind::GameSeconds: s->until = Time::time + amount; break;
    case WaitKind::RealSeconds: s->until = Time::realtimeSinceStartup + amount; break;
    case WaitKind::Until: s->condition = std::move(condition); break;
    default: break;
  }
}

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler s;
  return s;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::shared_ptr<Life> ownerLife) {
  auto h = routine.Release();
  if (!h) return {};
  auto st = std::make_shared<RoutineState>();
  st->owner = owner;
  st->ownerLife = std::move(ownerLife);
  st->root = h;
  st->leaf = h;
  // Must be set before the first resume, since a wait reads the state through the promise.
  h.promise().state = st.get();
  routines_.push_back(st);
  // The routine may already have ended by the time the caller gets its handle.
  Resume(*st);
  return RoutineHandle(st);
}

void RoutineScheduler::Resume(RoutineState& s) {
  if (s.finished || s.stopped || !s.leaf) return;
  s.running = true;
  s.wait = WaitKind::None;
  s.condition = nullptr;
  ++depth_;
  s.leaf.resume();
  --depth_;
  s.running = false;
  // A routine that stops itself is still executing in its own frame, so the destruction waits
  // until control is back here.
  if ((s.finished || s.stopped) && s.root) {
    s.root.destroy();
    s.root = {};
    s.leaf = {};
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.state().lock();
  if (!s || s->finished) return;
  s->stopped = true;
  if (!s->running && s->root) {
    s->root.destroy();
    s->root = {};
    s->leaf = {};
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->owner == owner) Stop(RoutineHandle(s));
  }
}

void RoutineScheduler::ResumeFrame() {
  // Routines started during the pass land beyond n and wait for a later one. The second bound in
  // the loop covers a Clear from inside a routine.
  size_t n = routines_.size();
  ++depth_;
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // This shared pointer keeps the state alive if the resumed routine makes the list grow or
    // clears it.
    auto s = routines_[i];
    if (s->finished || s->stopped || s->running) continue;
    if (s->ownerLife && !s->ownerLife->alive) {
      Stop(RoutineHandle(s));
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case WaitKind::NextFrame: ready = Time::frameCount > s->frame; break;
      // The slack of a billionth keeps rounding in the time sums from costing an extra frame.
      case WaitKind::GameSeconds: ready = Time::time + 1e-9 >= s->until; break;
      case WaitKind::RealSeconds: ready = Time::realtimeSinceStartup + 1e-9 >= s->until; break;
      case WaitKind::Until:
        // A condition that throws fails its routine as a throw inside it does.
        try {
          ready = !s->condition || s->condition();
        } catch (...) {
          ReportFailure();
          Stop(RoutineHandle(s));
          continue;
        }
        break;
      default: break;
    }
    if (ready) Resume(*s);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::ResumeFixed() {
  size_t n = routines_.size();
  ++depth_;
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto s = routines_[i];
    // Fixed waits are resumed here alone; ResumeFrame leaves them unready through its default
    // case.
    if (s->wait != WaitKind::Fixed || s->finished || s->stopped || s->running) continue;
    if (s->ownerLife && !s->ownerLife->alive) {
      Stop(RoutineHandle(s));
      continue;
    }
    Resume(*s);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  // Erasing shifts the entries, and a pass still walking by index further up the stack would skip
  // some.
  if (depth_ > 0) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& s) { return s->finished || s->stopped; }),
                  routines_.end());
}

void RoutineScheduler::Clear() {
  for (auto& s : routines_) {
    s->stopped = true;
    // A running routine is only marked as stopped; Resume destroys it when control returns there.
    if (s->root && !s->running) {
      s->root.destroy();
      s->root = {};
    }
  }
  routines_.clear();
}

}  // namespace engine
