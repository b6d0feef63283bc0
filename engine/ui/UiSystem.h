#pragma once
// The UI's part of the frame: lays out every canvas, turns the touches of the
// input step into pointer events for the controls, types the frame's text
// into the focused input field (text entry is on only while a field has the
// focus), and draws the canvases (world-space ones after the world,
// screen-space ones over everything).
//
// Pointer events can also be fed directly (tests, other input sources):
//   UiSystem::Get()->Pointer(0, PointerPhase::Down, {120, 40});
#include <map>
#include <string_view>

#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphics;
class InputField;

class UiSystem : public EngineSystem {
 public:
  static constexpr int kWorldCanvasPass = 500;
  static constexpr int kScreenCanvasPass = 1000;
  static constexpr float kDragThreshold = 10;  // screen pixels before a press turns into a drag

  ~UiSystem() override;
  static UiSystem* Get();

  // One pointer event; positions are screen pixels, origin bottom-left.
  void Pointer(int pointerId, PointerPhase phase, Vector2 screenPosition);
  // The object of the top-most graphic that takes pointers at a point.
  GameObject* Raycast(Vector2 screenPosition) const;
  // Rects, layout groups and controls of every canvas, top-down.
  void Layout();
  // The canvases of one kind, laid out first unless `layOut` is false (laid out already this frame).
  void DrawCanvases(Graphics& g, bool screenSpace, bool layOut);

  // Typed text goes to this field until it is deactivated.
  InputField* focusedField() const;
  void SetFocusedField(InputField* field);

  // While set, pointers reach only controls under this object (a screen
  // over a suspended game, say); presses begun elsewhere are dropped.
  void SetExclusiveRoot(GameObject* root);

  void OnInput() override;
  bool TakesInputWhileSuspended() const override { return true; }
  void OnDraw() override;

 private:
  void Down(PointerEventData& e);
  void Move(PointerEventData& e);
  void Up(PointerEventData& e);
  void TypeKeys();

  std::map<int, PointerEventData> pointers_;
  bool Admits(const GameObject* go) const;
  Ref<InputField> focused_;
  Ref<GameObject> exclusive_;
  bool hasExclusive_ = false;
  int passes_[2] = {-1, -1};
};

}  // namespace engine
