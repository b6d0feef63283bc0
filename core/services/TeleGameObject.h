#pragma once
// The teleport posts' registry on the scene-flow hub: which post opened the
// teleport map, the map itself, and what the posts do when the map is
// closed (cancel), used (departure effect) or asked to interact.
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct TeleGameObject {
  int id = 0;  // instance identity of the post that opened the map
  Ref<GameObject> telePostGameObject;  // the teleport map panel
  Event<> telePostsAction;             // cancel handlers
  Event<> effectTelePostsAction;       // departure-effect handlers
  Predicate<> predicateCheckActive;    // interact handlers

  // Only the identity and the map are authored; the chains fill as posts start.
  void Fields(FieldSet& f);
};

}  // namespace game
