/*
 * Exposes and checks the six pointer events through one table of names and member pointers.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
struct Entry {
  const char* name;
  UiEvent<PointerEventData&> EventTrigger::*event;
};
// Fields and OnLoaded both walk this table, so an event left out of it is neither exposed as a
// field nor checked on load.
constexpr Entry kEntries[] = {
    {"onPointerDown", &EventTrigger::onPointerDown}, {"onPointerUp", &EventTrigger::onPointerUp},
    {"onPointerClick", &EventTrigger::onPointerClick}, {"onBeginDrag", &EventTrigger::onBeginDrag},
    {"onDrag", &EventTrigger::onDrag},               {"onEndDrag", &EventTrigger::onEndDrag},
};
}  // namespace

void EventTrigger::Fields(FieldSet& f) {
  for (const Entry& e : kEntries) f(e.name, (this->*e.event).calls);
}

void EventTrigger::OnLoaded(LoadContext& ctx) {
  for (const Entry& e : kEntries) CheckUiCalls(ctx, e.name, (this->*e.event).calls, *gameObject());
}

}  // namespace engine
