#include "tools/route_driver/Fingers.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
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

bool Within(const engine::GameObject& o, const engine::GameObject& root) {
  for (const engine::Transform* t = o.transform(); t; t = t->parent())
    if (t->gameObject() == &root) return true;
  return false;
}

// Whether a touch at `at` reaches `control`, as a player's finger would: the
// top-most graphic there is the control, lies on it, or holds it (the move
// pair's shared pad). A cover over the screen takes the touch instead, as the
// fade of a scene's first second does.
bool Reaches(Vector2 at, const engine::GameObject& control) {
  const engine::UiSystem* ui = engine::UiSystem::Get();
  if (!ui) return true;
  const engine::GameObject* hit = ui->Raycast(at);
  return hit && (Within(*hit, control) || Within(control, *hit));
}

// Whole pixels, so that the record holds exactly the point that was pressed.
Vector2 Pixel(Vector2 p) { return {std::round(p.x), std::round(p.y)}; }

// Where a HUD control is shown, and whether a touch there reaches it now.
struct ControlPoint {
  Vector2 at;
  bool reached = false;
};
std::optional<ControlPoint> PointOf(const std::string& path) {
  engine::RectTransform* r = ControlRect(path);
  if (!r) return std::nullopt;
  const Vector2 at = Pixel(r->ScreenPosition());
  return ControlPoint{at, Reaches(at, *r->gameObject())};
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
  // Two buttons, or a floating joystick: the scene shows one. A covered one is pressed on a later call.
  auto button = PointOf(dir > 0 ? "MoveButtons/Right" : "MoveButtons/Left");
  auto rest = button ? std::nullopt : PointOf("JoystickArea/DefaultPosition");
  if (!button && !rest) return false;
  if (!(button ? button : rest)->reached) return true;
  if (button) {
    Down(Control::Move, button->at);
  } else {
    Down(Control::Move, rest->at);
    const Vector2 pushed{rest->at.x + dir * kStickReach, rest->at.y};
    engine::Input::InjectPointer(static_cast<int>(Index(Control::Move)), TouchPhase::Moved, pushed);
    at_[Index(Control::Move)] = pushed;
  }
  moveDir_ = dir;
  return true;
}

bool Fingers::Press(Control c) {
  if (Held(c)) return true;
  auto at = PointOf(PathOf(c));
  if (!at) return false;
  if (at->reached) Down(c, at->at);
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
  const Vector2 at = Pixel(r->ScreenPosition());
  if (!Reaches(at, *o)) return std::nullopt;
  return at;
}

}  // namespace route
