#pragma once
// The driver's fingers on the on-screen controls: each control has its own
// finger, pressed and lifted through the input layer at the control's
// screen point, as a player's touches come in (and as --record writes them).
#include <array>
#include <optional>
#include <string>

#include "engine/runtime/Math.h"

namespace route {

enum class Control { Move, Jump, Attack, Dash, Skill, Tap };

class Fingers {
 public:
  // Holds the move control toward `dir` (1 right, -1 left), or lets it go (0).
  // False when the scene shows no move control. A control a touch cannot
  // reach yet (under a cover) is not pressed: moving() stays 0, Held() false,
  // and a later call presses it.
  bool Move(int dir);
  int moving() const { return moveDir_; }
  // Presses or lifts an action button (not Move or Tap). False when the scene has no such control.
  bool Press(Control c);
  void Lift(Control c);
  bool Held(Control c) const { return at_[Index(c)].has_value(); }
  // Puts the tap finger down on a screen point; Lift(Control::Tap) ends the tap.
  void Touch(engine::Vector2 at);
  // Lifts every finger still down.
  void LiftAll();

 private:
  static size_t Index(Control c) { return static_cast<size_t>(c); }
  void Down(Control c, engine::Vector2 at);
  std::array<std::optional<engine::Vector2>, 6> at_;
  int moveDir_ = 0;
};

// The screen point of a UI object that a touch can reach, or nothing when
// no such object is shown or something covers it.
std::optional<engine::Vector2> ScreenPointOf(const std::string& nameOrPath);

}  // namespace route
