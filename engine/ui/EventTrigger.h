#pragma once
// Pointer handlers bound by authored data or at run time: press, release,
// click, and the drag with its start and end. Methods bound by name take no
// argument and read the event from PointerEventData::Current(); run-time
// listeners get it handed over. Drags begin at the first move (no threshold).
//
//   {"type": "EventTrigger", "onPointerDown": [{"target": 4, "method": "Jump"}],
//    "onPointerUp": [{"target": 4, "method": "Jumped"}]}
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  UiEvent<PointerEventData&> onPointerDown;
  UiEvent<PointerEventData&> onPointerUp;
  UiEvent<PointerEventData&> onPointerClick;
  UiEvent<PointerEventData&> onBeginDrag;
  UiEvent<PointerEventData&> onDrag;
  UiEvent<PointerEventData&> onEndDrag;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(gameObject(), e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(gameObject(), e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(gameObject(), e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(gameObject(), e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(gameObject(), e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(gameObject(), e); }
};

}  // namespace engine
