#pragma once
// One pointer (a finger, or the mouse as finger 0) as the UI sees it, and
// the handler interfaces a component implements to receive its events.
// Events go to the nearest object, from the top-most graphic under the
// pointer up through its parents, that has a handler of the event's kind;
// a press and the drag that follows stay with the objects that took them.
#include "engine/runtime/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

class PointerEventData {
 public:
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the last event of this pointer
  Vector2 pressPosition;  // where it went down
  Ref<GameObject> pointerEnter;  // the object of the top-most graphic under it now
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;

  // The event being delivered, for methods bound by name (which take no
  // event argument); nullptr outside a delivery.
  static PointerEventData* Current();

 private:
  friend class UiSystem;
  static PointerEventData* current_;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A release over the object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Before a drag may begin; a handler can drop the drag threshold.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
