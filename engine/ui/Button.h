#pragma once
// A push button: a release over the button that took the press clicks it,
// when it is interactable. Its graphic (its own Image unless another is
// given) is tinted while pressed and while not interactable.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Graphic;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IUiLayout {
 public:
  static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
  static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  UiEvent<> onClick;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnDisable() override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void LayoutSelf() override;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

 private:
  bool pressed_ = false;
};

}  // namespace engine
