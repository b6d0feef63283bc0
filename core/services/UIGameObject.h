#pragma once
// The shop zones' registry on the scene-flow hub: which zone opened the shop
// panel, and what the zones do when the panel is shown or hidden, opened,
// asked to interact or asked to close.
#include "engine/runtime/Event.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct UIGameObject {
  int id = 0;                      // instance identity of the zone that opened the shop
  Event<> actionUIGameObject;      // run at every show and hide of the shop panel
  Event<> onActionUIGameObject;    // open handlers
  Predicate<> predicateCheckActive;  // interact handlers
  Predicate<> predicateCheckOff;     // close handlers: the first true ends the close

  // Only the identity is authored; the chains fill as the zones start.
  void Fields(FieldSet& f);
};

}  // namespace game
