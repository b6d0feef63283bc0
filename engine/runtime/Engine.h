#pragma once
// The frame loop. Order of a frame:
//   main-thread queue; input; starts; fixed steps due (each: FixedUpdate,
//   module step (forces, physics, contacts), fixed-step routines); starts;
//   Update; routines; animators; tweens; LateUpdate; deferred destruction;
//   pending scene load; drawing.
// A frame runs as many fixed steps as its game time holds, at most 5.
// While the game is suspended (an advert over it, as on a phone) a frame
// only begins, drains the main-thread queue, takes input in the systems
// that serve the suspending screen, flushes destruction and draws: no
// behaviour, routine, animator, tween or physics step advances and no
// clock but the frame count moves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Behaviour;

// A module of the engine that takes part in the frame (physics, drawing...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // First in every frame, suspended or not, with the frame's real seconds
  // (exactly 1/60 under a fixed clock).
  virtual void OnFrameBegin(float /*realSeconds*/) {}
  virtual void OnInput() {}
  // Whether OnInput runs in suspended frames too (input, the UI).
  virtual bool TakesInputWhileSuspended() const { return false; }
  virtual void OnFixedStep() {}  // after FixedUpdate: forces, the physics step, contacts
  virtual void OnAnimate() {}
  virtual void OnTweens() {}
  virtual void OnDraw() {}
  virtual void OnSceneLoaded(Scene&) {}
  virtual void OnSceneUnloading(Scene&) {}
  virtual void OnShutdown() {}
  // While the application is in the background no frame runs; the loop
  // calls this instead, and a system that can wait for what ends it (the
  // window's events) blocks here for at most `seconds`.
  virtual void OnWaitInBackground(double /*seconds*/) {}
};

class Engine {
 public:
  static Engine& Get();

  void AddSystem(std::unique_ptr<EngineSystem> system);
  template <typename T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

  // Runs one frame that took `realSeconds` of real time: Advance, then Draw.
  void Frame(float realSeconds);
  // The frame's game work: everything but drawing (benchmarks time the two apart).
  void Advance(float realSeconds);
  // The frame's drawing (and the other end-of-frame outputs, such as sound).
  void Draw();
  bool inFrame() const { return inFrame_; }

  // Application lifecycle callbacks to every live behaviour. The pause
  // notification is sent on a change only: never twice in a row alike.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Suspends the game under a screen of its own (an advert): the pause
  // notification (true) goes out first; resuming sends (false) after.
  void Suspend();
  void Resume();
  bool suspended() const { return suspended_; }

  void NotifySceneLoaded(Scene& s);
  void NotifySceneUnloading(Scene& s);

  // Delayed destruction (game time); the first request decides the moment.
  void ScheduleDestroy(class Object* o, float delay);

  // Back to a clean state: no scenes, no systems, time at zero (tests).
  void Reset();

 private:
  void FixedStep();
  void SuspendedFrame(float realSeconds);
  void SendToBehaviours(const std::function<void(Behaviour&)>& fn);
  void RunDelayedDestroys();
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct Delayed {
    int id;
    double due;
  };
  std::vector<Delayed> delayed_;
  double accumulator_ = 0;
  bool inFrame_ = false;
  bool paused_ = false;  // what the last pause notification said
  bool suspended_ = false;
};

}  // namespace engine
