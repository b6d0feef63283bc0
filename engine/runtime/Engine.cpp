/*
 * Drives the game one frame at a time. Advance updates the clocks, drains main-thread work, takes
 * input, runs fixed steps, then updates, routines, animation, tweens and late updates, and finally
 * carries out destructions and pending scene changes; Draw follows separately. Systems are called
 * in the order they were added. While suspended, a much shorter frame runs instead, and inFrame_
 * marks when callbacks may be running.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Engine& Engine::Get() {
  static Engine e;
  return e;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::Frame(float realSeconds) {
  Advance(realSeconds);
  Draw();
}

void Engine::Draw() {
  for (auto& s : systems_) s->OnDraw();
}

void Engine::Advance(float realSeconds) {
  // Called before the suspension test, so systems hear of suspended frames too.
  for (auto& s : systems_) s->OnFrameBegin(realSeconds);
  if (suspended_) {
    SuspendedFrame(realSeconds);
    return;
  }
  inFrame_ = true;
  Time::unscaledDeltaTime = realSeconds;
  Time::deltaTime = realSeconds * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += realSeconds;
  Time::realtimeSinceStartup += realSeconds;
  ++Time::frameCount;

  MainThread::Drain();
  for (auto& s : systems_) s->OnInput();
  for (Scene* sc : SceneManager::LoadedScenes()) sc->RunStarts();

  // At time scale 0 no fixed step runs, but the update dispatches below still do, with a deltaTime
  // of 0.
  if (Time::timeScale > 0) {
    accumulator_ += Time::deltaTime;
    int steps = 0;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; one of 0.2
    // stops at five steps. The small tolerance keeps rounding error from delaying a step that is
    // due.
    while (accumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 5) {
      FixedStep();
      accumulator_ -= Time::fixedDeltaTime;
      ++steps;
    }
    // A slow frame never spirals: what five steps could not hold is dropped.
    if (steps == 5 && accumulator_ >= Time::fixedDeltaTime) accumulator_ = 0;
    // The tolerance can let a step start slightly early and leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
  }

  // A second pass, so starts that became due during the fixed steps run before the update.
  for (Scene* sc : SceneManager::LoadedScenes()) sc->RunStarts();
  for (Scene* sc : SceneManager::LoadedScenes()) sc->DispatchUpdate();
  RoutineScheduler::Instance().ResumeFrame();
  for (auto& s : systems_) s->OnAnimate();
  for (auto& s : systems_) s->OnTweens();
  for (Scene* sc : SceneManager::LoadedScenes()) sc->DispatchLateUpdate();
  // Comes before the flush, so objects whose delay has run out can go in this same frame.
  RunDelayedDestroys();
  for (Scene* sc : SceneManager::LoadedScenes()) sc->FlushDestroyed();
  inFrame_ = false;
  // Runs only after inFrame_ is cleared and the scene loops are over, so a scene change cannot
  // disturb them.
  SceneManager::ProcessPending();
}

// Scene time stands still and pending scene changes are not processed; they wait for the next
// normal frame.
void Engine::SuspendedFrame(float /*realSeconds*/) {
  inFrame_ = true;
  Time::unscaledDeltaTime = 0;  // the time away counts for nothing, as in the background
  Time::deltaTime = 0;
  ++Time::frameCount;
  MainThread::Drain();
  for (auto& s : systems_)
    if (s->TakesInputWhileSuspended()) s->OnInput();
  for (Scene* sc : SceneManager::LoadedScenes()) sc->FlushDestroyed();
  inFrame_ = false;
}

void Engine::Suspend() {
  if (suspended_) return;
  // Sent before the flag is set, while Resume clears the flag before sending, so suspended_ is
  // false during both notifications.
  SendApplicationPause(true);
  suspended_ = true;
}

void Engine::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  SendApplicationPause(false);
}

void Engine::FixedStep() {
  // Code run inside the step reads the fixed step from deltaTime; the frame's own value must be
  // back before the updates.
  float frameDelta = Time::deltaTime;
  Time::deltaTime = Time::fixedDeltaTime;
  Time::inFixedStep = true;
  for (Scene* sc : SceneManager::LoadedScenes()) sc->DispatchFixedUpdate();
  for (auto& s : systems_) s->OnFixedStep();
  RoutineScheduler::Instance().ResumeFixed();
  Time::fixedTime += Time::fixedDeltaTime;
  Time::inFixedStep = false;
  Time::deltaTime = frameDelta;
}

// While an application notification runs, a scene load asked for waits for
// the end of a frame, as it does from any other callback.
void Engine::SendToBehaviours(const std::function<void(Behaviour&)>& fn) {
  // Notifications can come inside or outside a frame, so the earlier value is restored and not
  // simply cleared.
  bool was = inFrame_;
  inFrame_ = true;
  for (Scene* sc : SceneManager::LoadedScenes()) sc->ForEachBehaviour(fn);
  inFrame_ = was;
}

void Engine::SendApplicationPause(bool paused) {
  if (paused == paused_) return;  // a pause is heard once, however many ways it comes
  paused_ = paused;
  SendToBehaviours([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  SendToBehaviours([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Engine::NotifySceneLoaded(Scene& s) {
  for (auto& sys : systems_) sys->OnSceneLoaded(s);
}

void Engine::NotifySceneUnloading(Scene& s) {
  for (auto& sys : systems_) sys->OnSceneUnloading(s);
}

void Engine::ScheduleDestroy(Object* o, float delay) {
  int id = o->GetInstanceID();
  for (auto& d : delayed_)
    if (d.id == id) return;  // the first request decides the moment
  // The moment is in scaled game time: a delay of 2 asked for at 10 falls due at 12, and never
  // arrives while the time scale is 0. Keeping the id and not the pointer means an object
  // destroyed earlier is just not found.
  delayed_.push_back({id, Time::time + delay});
}

void Engine::RunDelayedDestroys() {
  if (delayed_.empty()) return;
  // Due ids are copied out and removed first, so delayed_ is not being walked if destroying an
  // object schedules another.
  std::vector<int> due;
  for (auto& d : delayed_)
    if (Time::time + 1e-9 >= d.due) due.push_back(d.id);
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return Time::time + 1e-9 >= d.due; }),
                 delayed_.end());
  for (int id : due)
    if (Object* o = Object::FindByInstanceID(id)) Destroy(o);
}

void Engine::Reset() {
  // Scenes unload while the systems are still registered, and the systems shut down before they
  // are released.
  SceneManager::UnloadAll();
  SceneManager::ClearScenePaths();
  for (auto& s : systems_) s->OnShutdown();
  systems_.clear();
  RoutineScheduler::Instance().Clear();
  MainThread::Drain();
  delayed_.clear();
  accumulator_ = 0;
  inFrame_ = false;
  // The flags are cleared directly, so no resume notification is sent.
  paused_ = false;
  suspended_ = false;
  Time::Reset();
  Application::ResetQuit();
}

}  // namespace engine
