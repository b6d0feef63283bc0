#include "tools/route_driver/Fingers.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tools/route_driver/Sight.h"

namespace route {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// The HUD's controls, by their path under the interface canvas.
constexpr const char* kControls = "safe/Controls/";

engine::RectTransform* ControlRect(const std::string& path) {
  engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
  engine::Transform* t = canvas ? canvas->transform()->Find(kControls + path) : nullptr;
  if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
  return t->gameObject()->GetComponent<engine::RectTransform>();
}

// Whole pixels, so that the record holds exactly the point that was pressed.
Vector2 Pixel(Vector2 p) { return {std::round(p.x), std::round(p.y)}; }

std::optional<Vector2> PointOf(const std::string& path) {
  engine::RectTransform* r = ControlRect(path);
  if (!r) return std::nullopt;
  return Pixel(r->ScreenPosition());
}

const char* PathOf(Control c) {
  switch (c) {
    case Control::Jump: return "Jump";
    case Control::Attack: return "Attack";
    case Control::Dash: return "Dash";
    case Control::Skill: return "Skill";
    default: return "";
  }
}

// The joystick's knob goes this far from its rest place, in screen pixels:
// well past the divide between left and right.
constexpr float kStickReach = 40;

}  // namespace

void Fingers::Down(Control c, Vector2 at) {
  engine::Input::InjectPointer(static_cast<int>(Index(c)), TouchPhase::Began, at);
  at_[Index(c)] = at;
}

void Fingers::Lift(Control c) {
  auto& at = at_[Index(c)];
  if (!at) return;
  engine::Input::InjectPointer(static_cast<int>(Index(c)), TouchPhase::Ended, *at);
  at.reset();
  if (c == Control::Move) moveDir_ = 0;
}

bool Fingers::Move(int dir) {
  if (dir == moveDir_) return true;
  Lift(Control::Move);
  if (dir == 0) return true;
  // Two buttons, or a floating joystick: the scene shows one.
  if (auto button = PointOf(dir > 0 ? "MoveButtons/Right" : "MoveButtons/Left")) {
    Down(Control::Move, *button);
  } else if (auto rest = PointOf("JoystickArea/DefaultPosition")) {
    Down(Control::Move, *rest);
    const Vector2 pushed{rest->x + dir * kStickReach, rest->y};
    engine::Input::InjectPointer(static_cast<int>(Index(Control::Move)), TouchPhase::Moved, pushed);
    at_[Index(Control::Move)] = pushed;
  } else {
    return false;
  }
  moveDir_ = dir;
  return true;
}

bool Fingers::Press(Control c) {
  if (Held(c)) return true;
  auto at = PointOf(PathOf(c));
  if (!at) return false;
  Down(c, *at);
  return true;
}

void Fingers::Touch(Vector2 at) { Down(Control::Tap, Pixel(at)); }

void Fingers::LiftAll() {
  for (size_t i = 0; i < at_.size(); ++i) Lift(static_cast<Control>(i));
}

std::optional<Vector2> ScreenPointOf(const std::string& nameOrPath) {
  engine::GameObject* o = FindObject(nameOrPath);
  engine::RectTransform* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!r) return std::nullopt;
  return Pixel(r->ScreenPosition());
}

}  // namespace route
