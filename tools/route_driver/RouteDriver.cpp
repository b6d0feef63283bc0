/*
 * Plays the steps of a route, one decision per frame, by pressing and lifting fingers on the
 * game's controls. AfterFrame looks at the hero, lifts presses that have lasted long enough, then
 * runs the step at hand until it reports Done or its frame budget is spent. The step methods share
 * the fingers, the press count and the frame counters, which BeginStep resets only in part. A
 * failure is kept as text; once it is set, later calls do nothing but report the end.
 */
#include "tools/route_driver/RouteDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace route {
namespace {

int Sign(float v) { return v < 0 ? -1 : 1; }

// The other four can run with no hero in the scene or while the hero has no control, as in a menu
// or during a scene change.
bool NeedsHero(Action a) { return a != Action::Tap && a != Action::Type && a != Action::Wait && a != Action::Until; }

std::optional<Control> ControlNamed(const std::string& name) {
  if (name == "jump") return Control::Jump;
  if (name == "attack") return Control::Attack;
  if (name == "dash") return Control::Dash;
  if (name == "skill") return Control::Skill;
  return std::nullopt;  // left and right are the move control
}

}  // namespace

bool RouteDriver::AfterFrame() {
  if (failed() || step_ >= route_.steps.size()) return true;
  const std::optional<HeroView> hero = SeeHero();
  // Checked before the step runs, so a death ends the route even during a wait or a tap.
  if (hero && hero->dead) {
    Fail("the hero died", hero);
    return true;
  }
  // Lifting comes before the step, so a button whose time is up can be pressed again in this same
  // frame. The counters tick here, outside the loop, so that several steps ending in one frame do
  // not count it more than once.
  LiftDue();
  ++sinceJump_;
  ++sinceAttack_;
  ++sincePress_;
  // Steps that end at once let the next one start within the same frame.
  while (step_ < route_.steps.size()) {
    const Step& s = route_.steps[step_];
    if (stepFrames_ == 0) BeginStep();
    ++stepFrames_;
    if (Run(s, hero) == Outcome::Going) {
      // Frames spent waiting for the hero's control count toward the budget too, so a hero who
      // never regains it ends the route instead of hanging the run.
      if (!failed() && stepFrames_ >= s.budget) Fail(fmt::format("not done within {} frames", s.budget), hero);
      return failed();
    }
    stepEnds_.push_back(engine::Time::frameCount);
    ++step_;
    stepFrames_ = 0;
  }
  return true;
}

void RouteDriver::BeginStep() {
  presses_ = 0;
  // Starts as if the gap had passed, so the first skill press need not wait. The jump and attack
  // counters are left alone, which keeps their gaps across steps.
  sincePress_ = kSkillGapFrames;
  recentX_.clear();
  walkDir_ = 0;
  target_.reset();
}

RouteDriver::Outcome RouteDriver::Run(const Step& s, const std::optional<HeroView>& hero) {
  // A fade, a scene change, a knock-back: the hero's steps wait (a hold once pressed runs its time).
  const bool holding = s.action == Action::Hold && presses_ > 0;
  if (NeedsHero(s.action) && !holding && !(hero && hero->control)) return Outcome::Going;
  switch (s.action) {
    case Action::Goto: return Goto(s, *hero);
    case Action::Strike: return Strike(s, *hero);
    case Action::Jump: return Jumps(s, *hero);
    case Action::Dash: return Taps(Control::Dash, s, *hero);
    case Action::Skill: return Taps(Control::Skill, s, *hero);
    case Action::Tap: return Tap(s);
    case Action::Hold: return Hold(s);
    case Action::Type:
      engine::Input::InjectText(s.name);  // as the system's text entry sends it
      return Outcome::Done;
    // The frame count is raised before Run, so 0.5 s is done on frame 30; ReadStep gave that step
    // a budget of 31, which is not reached.
    case Action::Wait: return stepFrames_ >= std::lround(s.seconds * 60) ? Outcome::Done : Outcome::Going;
    case Action::Until: {
      const engine::Scene* scene = engine::SceneManager::GetActiveScene();
      return scene && scene->name() == s.name ? Outcome::Done : Outcome::Going;
    }
  }
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Goto(const Step& s, const HeroView& hero) {
  const float dx = s.to[0] - hero.x;
  // With a target of 12 and a tolerance of 0.3, about 11.7 to 12.3 counts as there. If a height is
  // given as well, the hero keeps walking toward x until both fit in the same frame.
  const bool there = std::abs(dx) <= s.tolerance && (s.to.size() < 2 || std::abs(s.to[1] - hero.y) <= s.tolerance);
  if (there) {
    fingers_.Move(0);
    return Outcome::Done;
  }
  Walk(Sign(dx), hero, nullptr, &s.jumpAt);
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Strike(const Step& s, const HeroView& hero) {
  if (!target_) target_.emplace(s.name);
  const TargetView t = target_->See();
  if (!target_->named()) {
    // What the road may or may not have left (a drop collected on the way, a crawler never dropped).
    if (s.ifShown) return Outcome::Done;
    Fail("'" + s.name + "' names no object shown in the scene", hero);
    return Outcome::Going;
  }
  if (t.gone) {
    fingers_.Move(0);
    return Outcome::Done;
  }
  // With a range of [0.3, 1.5] and the hero at 10, a target at 12 is approached, one at 10.1 is
  // backed away from, and one at 11 is struck once the hero faces it.
  const float dx = t.x - hero.x;
  const int toward = Sign(dx);
  if (std::abs(dx) > s.range[1]) {
    Walk(toward, hero, target_->root(), nullptr);
  } else if (std::abs(dx) < s.range[0]) {
    Walk(-toward, hero, target_->root(), nullptr);  // back off to where the strokes land
  } else if (hero.facing != toward) {
    fingers_.Move(toward);  // a touch toward it turns the hero
  } else {
    fingers_.Move(0);
    // Press also returns true for a covered button, so Held decides whether the stroke was made.
    // The gap restarts only then, and a covered press is tried again on the next frame.
    if (sinceAttack_ >= kAttackGapFrames && fingers_.Press(Control::Attack) && fingers_.Held(Control::Attack)) {
      heldFrames_[static_cast<size_t>(Control::Attack)] = 0;
      sinceAttack_ = 0;
    }
  }
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Jumps(const Step& s, const HeroView& hero) {
  // Done waits for the last press to be lifted, so the next step finds the button up.
  if (presses_ == s.count) return fingers_.Held(Control::Jump) ? Outcome::Going : Outcome::Done;
  // The first press from the ground, each further one in the air.
  const bool ready = presses_ == 0 ? JumpReady(hero)
                                   : !fingers_.Held(Control::Jump) && sinceJump_ >= kDoubleJumpGapFrames;
  // Only a real press is counted. With a count of 2, the first press is lifted 15 frames later,
  // and the second follows in that same frame, as the gap of 8 has passed by then.
  if (ready && StartJump()) ++presses_;
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Taps(Control c, const Step& s, const HeroView& hero) {
  if (presses_ == s.count) return fingers_.Held(c) ? Outcome::Going : Outcome::Done;
  // Dash follows the game's own timer; skill has only the frame count, so two skill presses are at
  // least 30 frames apart.
  const bool ready = !fingers_.Held(c) && (c == Control::Dash ? hero.dashReady : sincePress_ >= kSkillGapFrames);
  if (!ready) return Outcome::Going;
  if (!fingers_.Press(c)) {
    Fail("the scene shows no such button", hero);
    return Outcome::Going;
  }
  if (!fingers_.Held(c)) return Outcome::Going;  // covered: pressed once a touch reaches it
  heldFrames_[static_cast<size_t>(c)] = 0;
  sincePress_ = 0;
  ++presses_;
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Tap(const Step& s) {
  if (presses_ == 1) return fingers_.Held(Control::Tap) ? Outcome::Going : Outcome::Done;
  // Waits for the button to be shown (a panel opening, a fade).
  if (auto at = ScreenPointOf(s.name)) {
    fingers_.Touch(*at);
    heldFrames_[static_cast<size_t>(Control::Tap)] = 0;
    presses_ = 1;
  }
  return Outcome::Going;
}

RouteDriver::Outcome RouteDriver::Hold(const Step& s) {
  const std::optional<Control> c = ControlNamed(s.name);
  if (presses_ == 0) {
    const bool shown = c ? fingers_.Press(*c) : fingers_.Move(s.name == "right" ? 1 : -1);
    if (!shown) Fail("the scene shows no " + s.name + " control", SeeHero());
    if (shown && !(c ? fingers_.Held(*c) : fingers_.moving() != 0)) return Outcome::Going;  // covered
    // From here LiftDue leaves this control alone; otherwise a held button would be lifted after
    // its usual few frames.
    holding_ = c ? *c : Control::Move;
    presses_ = 1;
    sincePress_ = 0;
    return Outcome::Going;
  }
  // The counter was zeroed at the press, so with frames 60 the control is lifted 60 frames after
  // it.
  if (sincePress_ < s.frames) return Outcome::Going;
  if (c) fingers_.Lift(*c);
  else fingers_.Move(0);
  holding_.reset();
  return Outcome::Done;
}

void RouteDriver::Walk(int dir, const HeroView& hero, const engine::GameObject* ignore,
                       const std::vector<float>* jumpAt) {
  if (!fingers_.Move(dir)) return Fail("the scene shows no move control", hero);
  // A turn or time in the air starts the record afresh, so only steady walking on the ground can
  // count as stuck.
  if (dir != walkDir_ || !hero.grounded) recentX_.clear();
  // The interval is open at the last position and closed at the present one, so a mark counts
  // once: with 12 in the list, going from 11.9 to 12.05 crosses it and the next frame does not.
  // After a change of direction lastX_ may be old, so that frame is left out.
  const bool crossed = jumpAt && walkDir_ == dir && std::any_of(jumpAt->begin(), jumpAt->end(), [&](float x) {
                         return dir > 0 ? lastX_ < x && x <= hero.x : hero.x <= x && x < lastX_;
                       });
  walkDir_ = dir;
  lastX_ = hero.x;
  recentX_.push_back(hero.x);
  // Nine positions span eight frames of walking. If the first is 4.00 and the last 4.03, the gain
  // is below 0.05 and the hero is stuck.
  if (recentX_.size() > kStuckFrames + 1) recentX_.erase(recentX_.begin());
  const bool stuck = recentX_.size() > kStuckFrames && std::abs(recentX_.back() - recentX_.front()) < kStuckDistance;
  if (JumpReady(hero) && (crossed || stuck || GapAhead(hero, dir) || ObstacleAhead(hero, dir, ignore))) {
    StartJump();
    recentX_.clear();
  }
}

bool RouteDriver::JumpReady(const HeroView& hero) const {
  return hero.grounded && !fingers_.Held(Control::Jump) && sinceJump_ >= kJumpRearmFrames;
}

bool RouteDriver::StartJump() {
  if (!fingers_.Press(Control::Jump)) {
    Fail("the scene shows no jump button", SeeHero());
    return false;
  }
  if (!fingers_.Held(Control::Jump)) return false;  // covered: a later frame presses it
  heldFrames_[static_cast<size_t>(Control::Jump)] = 0;
  sinceJump_ = 0;
  return true;
}

void RouteDriver::LiftDue() {
  for (Control c : {Control::Jump, Control::Attack, Control::Dash, Control::Skill, Control::Tap}) {
    if (!fingers_.Held(c) || holding_ == c) continue;
    int& frames = heldFrames_[static_cast<size_t>(c)];
    if (++frames >= (c == Control::Jump ? kJumpHoldFrames : kTapFrames)) fingers_.Lift(c);
  }
}

void RouteDriver::Fail(const std::string& why, const std::optional<HeroView>& hero) {
  // The first reason stands; later ones in the same frame would hide the cause.
  if (failed()) return;
  const Step& s = route_.steps[std::min(step_, route_.steps.size() - 1)];
  const std::string where = hero ? fmt::format("hero at ({:.2f}, {:.2f})", hero->x, hero->y) : "no hero in the scene";
  failure_ = fmt::format("{}: step {} ({}): {}; {}, frame {}", route_.file, step_ + 1, s.Describe(), why, where,
                         engine::Time::frameCount);
}

}  // namespace route
