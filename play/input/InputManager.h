#pragma once
// The on-screen controls of a gameplay scene turned into the hero's input:
// the horizontal move state as two flags the movement reads every frame, and
// the action buttons as notifications the player's parts subscribe to. Two
// move schemes exist (a left/right button pair and a floating joystick); a
// scene shows one. Handlers are bound to the controls by EventTrigger and
// read the pointer from PointerEventData::Current().
#include "core/foundation/Singleton.h"
#include "core/services/SettingController.h"
#include "core/services/SettingManager.h"
#include "core/services/SafeArea.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "play/input/IInGamePanel.h"

namespace game {
using namespace engine;

class InputManager : public Singleton<InputManager> {
 public:
  static constexpr float distanceDrag = 30;  // aim knob radius before screen scaling
  static constexpr float radiusSticks = 60;  // joystick knob radius before screen scaling

  bool moveLeftMobile = false;
  bool moveRightMobile = false;
  Event<> actionJump;
  Event<> actionJumped;
  Event<> actionAttack;
  Event<> actionDash;
  Event<> actionSkill;
  Event<Vector3> actionDragSkill;  // aim direction while aiming
  Event<> actionEndDragSkill;
  Ref<GameObject> player;  // set by the movement at its start
  Ref<GameObject> left;    // the move buttons; the movement scales the pressed one
  Ref<GameObject> right;
  Ref<RectTransform> center;  // divides the two-button move area
  Ref<UiImage> UICountdownDash;  // the dash button's cooldown fill
  Ref<RectTransform> skill;      // centre of the aim button
  Ref<RectTransform> dragSkill;  // the aim knob
  Ref<RectTransform> defaultPosition;  // rest place of the joystick
  Ref<RectTransform> joyStick;
  Ref<RectTransform> stick;  // the knob, a child of joyStick
  Ref<IInGamePanel> uIChest;      // the inventory panel, found at start
  Ref<IInGamePanel> dutyManager;  // the mission panel, found at start
  // The in-game panels the close-all closes, found at start (inactive ones too).
  Ref<SettingController> inputController;
  Ref<SettingManager> settingManager;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Awake() override { Singleton<InputManager>::Awake(); }
  // Finds the scene's inventory and mission panels, shown or not.
  void Start() override;

  bool Drag() const { return _drag; }

  // ---- bound to the controls ----
  void Jump() { actionJump.Invoke(); }
  void Jumped() { actionJumped.Invoke(); }
  void Attack() { actionAttack.Invoke(); }
  void Dash() { actionDash.Invoke(); }
  void StartSkill() { actionSkill.Invoke(); }
  void StartMoveMobile();
  void EndMoveMobile();
  void StartMoveMobile_JoyStick();
  void DragMoveMobile_JoyStick();
  void EndMoveMobile_JoyStick();
  void DragSkill();
  void EndSkill();

  // ---- called by code ----
  // An aimed skill became active: aiming starts along the hero's facing.
  void StartDrag();
  void StartDash();
  void EndDash();
  // Closes the in-game panels that are open.
  void OffAllPanel();

  // The drag distances' factor: the safe area's and the canvas's scale.
  float ScreenScale();

 private:
  // Places `knob` at `pointer`, kept within `radius` of `centre`; returns the
  // offset from the centre to the pointer.
  static Vector3 PlaceKnob(RectTransform& knob, Vector3 centre, Vector3 pointer, float radius);
  void SetMoveFlags(bool rightOn, bool leftOn);

  bool _drag = false;
  ServiceLookup<SafeArea> safeArea_{"SafeArea"};
};

}  // namespace game
