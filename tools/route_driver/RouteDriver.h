#pragma once
// Plays a route's steps through the on-screen controls, one decision after
// every frame: it reads the hero and its target, and presses toward the
// step at hand (walking, hopping what blocks the way, striking until the
// target is gone, tapping buttons, waiting). What it presses reaches the
// game through the input layer, so the run's --record holds it all.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/route_driver/Fingers.h"
#include "tools/route_driver/Route.h"
#include "tools/route_driver/Sight.h"

namespace route {

class RouteDriver {
 public:
  // The longest press of the jump button: the whole hold boost (0.22 s).
  static constexpr int kJumpHoldFrames = 15;
  // After a take-off, the frames before another jump may start on the ground.
  static constexpr int kJumpRearmFrames = 20;
  // Between the presses of a multiple jump: the first has risen a little.
  static constexpr int kDoubleJumpGapFrames = 8;
  // A tap of a button lasts this long.
  static constexpr int kTapFrames = 2;
  // Between attack presses: past the game's lock between hits (0.25 s), so
  // the strikes chain into a combo.
  static constexpr int kAttackGapFrames = 17;
  // Between skill presses.
  static constexpr int kSkillGapFrames = 30;
  // Walking that gains less than this in this many frames on the ground is blocked.
  static constexpr int kStuckFrames = 8;
  static constexpr float kStuckDistance = 0.05f;

  explicit RouteDriver(const Route& route) : route_(route) {}

  // After every frame: presses toward the step at hand. True once the route
  // is done or has failed.
  bool AfterFrame();
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // The frame at which each step ended.
  const std::vector<int64_t>& stepEnds() const { return stepEnds_; }

 private:
  enum class Outcome { Going, Done };
  Outcome Run(const Step& s, const std::optional<HeroView>& hero);
  Outcome Goto(const Step& s, const HeroView& hero);
  Outcome Strike(const Step& s, const HeroView& hero);
  Outcome Jumps(const Step& s, const HeroView& hero);
  Outcome Taps(Control c, const Step& s, const HeroView& hero);
  Outcome Tap(const Step& s);
  Outcome Hold(const Step& s);
  void BeginStep();
  // Walks toward `dir`, jumping at the x positions of `jumpAt`, over gaps
  // and over what blocks the way (except `ignore`).
  void Walk(int dir, const HeroView& hero, const engine::GameObject* ignore, const std::vector<float>* jumpAt);
  bool JumpReady(const HeroView& hero) const;
  // Presses jump; false when it was not pressed (covered, or no button: then the route fails).
  bool StartJump();
  // Lifts the fingers whose press has lasted its time.
  void LiftDue();
  void Fail(const std::string& why, const std::optional<HeroView>& hero);

  const Route& route_;
  size_t step_ = 0;
  int stepFrames_ = 0;  // frames the step at hand has run
  Fingers fingers_;
  std::array<int, 6> heldFrames_{};  // per control, frames since its press
  std::optional<Control> holding_;   // a hold step's control, lifted by the step
  int sinceJump_ = kJumpRearmFrames;
  int sinceAttack_ = kAttackGapFrames;
  int presses_ = 0;  // presses of the step at hand
  int sincePress_ = 0;
  std::vector<float> recentX_;  // the hero's x over the last frames of walking on the ground
  int walkDir_ = 0;
  float lastX_ = 0;
  std::optional<Target> target_;
  std::string failure_;
  std::vector<int64_t> stepEnds_;
};

}  // namespace route
