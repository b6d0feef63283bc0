/*
 * Turns touches into two move flags and an aim direction. Each move scheme runs press, drag,
 * release, and the handlers write both flags together, so the last one to run decides the
 * movement. Aiming needs StartDrag first: it sets _drag, without which DragSkill does nothing, and
 * EndSkill clears it. Both the joystick and the aim knob are placed by PlaceKnob, with radii
 * scaled to the screen. Start collects the panels that OffAllPanel later closes.
 */
#include "play/input/InputManager.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerEventData.h"

namespace game {
namespace {

// Directions shorter than this count as none.
constexpr float kNoDirection = 0.00001f;

// False means no pointer event is current, and `out` is then left untouched, so callers must
// return before using it.
bool CurrentPointer(Vector3& out) {
  PointerEventData* e = PointerEventData::Current();
  if (!e) return false;
  out = {e->position.x, e->position.y, 0};
  return true;
}

}  // namespace

void InputManager::Fields(FieldSet& f) {
  f("moveLeftMobile", moveLeftMobile);
  f("moveRightMobile", moveRightMobile);
  f("player", player);
  f("left", left);
  f("right", right);
  f("center", center);
  f("UICountdownDash", UICountdownDash);
  f("skill", skill);
  f("dragSkill", dragSkill);
  f("defaultPosition", defaultPosition);
  f("joyStick", joyStick);
  f("stick", stick);
  f("inputController", inputController);
  f("settingManager", settingManager);
}

void InputManager::Methods(MethodSet& m) {
  m("Jump", &InputManager::Jump);
  m("Jumped", &InputManager::Jumped);
  m("Attack", &InputManager::Attack);
  m("Dash", &InputManager::Dash);
  m("StartSkill", &InputManager::StartSkill);
  m("StartMoveMobile", &InputManager::StartMoveMobile);
  m("EndMoveMobile", &InputManager::EndMoveMobile);
  m("StartMoveMobile_JoyStick", &InputManager::StartMoveMobile_JoyStick);
  m("DragMoveMobile_JoyStick", &InputManager::DragMoveMobile_JoyStick);
  m("EndMoveMobile_JoyStick", &InputManager::EndMoveMobile_JoyStick);
  m("DragSkill", &InputManager::DragSkill);
  m("EndSkill", &InputManager::EndSkill);
}

// The handlers here pass either opposite values or false twice, so left and right are not both set
// through this path.
void InputManager::SetMoveFlags(bool rightOn, bool leftOn) {
  moveRightMobile = rightOn;
  moveLeftMobile = leftOn;
}

void InputManager::StartMoveMobile() {
  Vector3 p;
  // Without a pointer or a divider the flags keep their former values.
  if (!CurrentPointer(p) || !center) return;
  // A press exactly on the divide moves left.
  bool toRight = p.x > center->transform()->position().x;
  SetMoveFlags(toRight, !toRight);
}

void InputManager::EndMoveMobile() { SetMoveFlags(false, false); }

void InputManager::StartMoveMobile_JoyStick() {
  Vector3 p;
  if (!CurrentPointer(p)) return;
  // The base moves before the knob: the knob is its child and is carried along, so placing it last
  // leaves it exactly on the press.
  if (joyStick) joyStick->transform()->SetPosition(p);
  if (stick) stick->transform()->SetPosition(p);
  // A press alone does not move the hero, as the knob sits on the centre until the first drag
  // gives it a side.
  SetMoveFlags(false, false);
}

void InputManager::DragMoveMobile_JoyStick() {
  Vector3 p;
  if (!CurrentPointer(p) || !joyStick || !stick) return;
  // Must come before the side is read, because the anchored position tested below is the one this
  // call produces.
  PlaceKnob(*stick, joyStick->transform()->position(), p, radiusSticks * ScreenScale());
  // A knob straight above or below the base moves left.
  bool toRight = stick->anchoredPosition().x > 0;
  SetMoveFlags(toRight, !toRight);
}

void InputManager::EndMoveMobile_JoyStick() {
  if (defaultPosition) {
    Vector3 rest = defaultPosition->transform()->position();
    if (joyStick) joyStick->transform()->SetPosition(rest);
    if (stick) stick->transform()->SetPosition(rest);
  }
  SetMoveFlags(false, false);
}

void InputManager::DragSkill() {
  Vector3 p;
  // Only between the aimed skill's StartDrag and the release.
  if (!_drag || !CurrentPointer(p) || !skill || !dragSkill) return;
  dragSkill->gameObject()->SetActive(true);
  // The offset reaches to the pointer itself, not to the clamped knob, so the aim follows the
  // finger beyond the radius too.
  Vector3 offset = PlaceKnob(*dragSkill, skill->transform()->position(), p, distanceDrag * ScreenScale());
  float length = offset.Magnitude();
  // Subscribers get a unit vector: an offset of (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). A
  // pointer on the centre gives the zero vector instead of a division by zero.
  actionDragSkill.Invoke(length < kNoDirection ? Vector3{} : offset / length);
}

void InputManager::EndSkill() {
  // Cleared before the event goes out, so a subscriber that asks Drag() already reads false.
  _drag = false;
  if (dragSkill) {
    dragSkill->gameObject()->SetActive(false);
    dragSkill->SetAnchoredPosition({0, 0});
  }
  // Sent on every release, even when no aim was under way, so subscribers can't take it as proof
  // of an earlier StartDrag.
  actionEndDragSkill.Invoke();
}

void InputManager::StartDrag() {
  _drag = true;
  // Facing is the sign of the hero's x scale: 1 aims right, -1 aims left. No player counts as
  // facing left.
  bool facingRight = player && player->transform()->localScale().x > 0;
  actionDragSkill.Invoke(facingRight ? Vector3{1, 0, 0} : Vector3{-1, 0, 0});
}

void InputManager::StartDash() {
  if (UICountdownDash) UICountdownDash->fillAmount = 1;
}

void InputManager::EndDash() {
  if (UICountdownDash) UICountdownDash->fillAmount = 0;
}

void InputManager::Start() {
  inputController = FindObjectOfType<SettingController>(true);
  settingManager = FindObjectOfType<SettingManager>(true);
  for (IInGamePanel* panel : FindObjectsOfType<IInGamePanel>(true)) {
    // Any kind other than Inventory lands in the mission slot, so a new Kind needs its own branch
    // here.
    Ref<IInGamePanel>& slot = panel->PanelKind() == IInGamePanel::Kind::Inventory ? uIChest : dutyManager;
    // The first panel found of a kind keeps the slot; later ones of that kind are not closed by
    // OffAllPanel.
    if (!slot) slot = panel;
  }
}

void InputManager::OffAllPanel() {
  // The in-game panels close here, in a fixed order, as each comes into play.
  if (IInGamePanel* chest = uIChest.get()) chest->OffPanel();
  if (IInGamePanel* duty = dutyManager.get()) duty->OffPanel();
  if (SettingManager* settings = settingManager.get()) settings->OffPanel();
  if (SettingController* keys = inputController.get()) keys->OffPanel();
}

float InputManager::ScreenScale() {
  // Without the safe area a drag is measured unscaled.
  SafeArea* area = safeArea_.Get(*this, "the drag's screen scale");
  return area ? area->ScaleSafeArea() * area->ScaleCanvas() : 1.0f;
}

Vector3 InputManager::PlaceKnob(RectTransform& knob, Vector3 centre, Vector3 pointer, float radius) {
  Vector3 offset = pointer - centre;
  float distance = Vector2(offset).Magnitude();
  // Within the radius the knob sits under the finger. Beyond it the offset is shortened: with
  // centre (0, 0, 0), radius 60 and pointer (90, 120, 0), the distance is 150 and the knob lands
  // at (36, 48, 0).
  if (distance > radius) {
    float length = offset.Magnitude();
    knob.transform()->SetPosition(centre + offset / length * radius);
  } else {
    knob.transform()->SetPosition(pointer);
  }
  return offset;
}

}  // namespace game
