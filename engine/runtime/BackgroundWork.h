#pragma once
// Work the game sets going off the main thread whose answer comes back to it:
// a cloud request, an HTTP exchange, a stand-in advert. Every queue that runs
// such work on threads of its own (the worker pool, a database's or an auth
// service's thread) queues each job through `Track`, so the engine knows what
// is in flight.
//
// Under the fixed clock the frame loop runs in lockstep with that work: a job
// issued during a frame starts only once the frame has ended, and the next
// frame starts only once nothing is in flight. So each answer lands on the
// same frame on any machine, however loaded it is. Paced runs are untouched:
// jobs start at once and no frame waits for them.
//
// The main thread must not wait for tracked work inside a frame in lockstep
// (the work is held until the frame ends); waits outside frames, such as the
// cloud's wait at quit, are fine.
#include <functional>

namespace engine {

class BackgroundWork {
 public:
  // What to queue instead of `job`: it counts as in flight from now until it
  // has run (or was dropped unrun), and in lockstep it starts between frames.
  static std::function<void()> Track(std::function<void()> job);
  static int InFlight();

  // Lockstep for the life of this object (the frame loop under the fixed
  // clock); at its end every held job may start.
  class Lockstep {
   public:
    explicit Lockstep(bool on);
    ~Lockstep();
    Lockstep(const Lockstep&) = delete;
    Lockstep& operator=(const Lockstep&) = delete;

   private:
    bool on_;
  };

  // Between two frames in lockstep: lets the held jobs run and waits until
  // nothing is in flight, jobs issued by those jobs included. A wait longer
  // than `seconds` is logged as an error and given up, so a hung request
  // never hangs the game; false then.
  static bool Settle(double seconds);
};

}  // namespace engine
