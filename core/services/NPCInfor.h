#pragma once
// The NPCs' registry on the scene-flow hub: which NPC the dialogue book
// shows, the scene's one book, and what the NPCs do when a dialogue ends,
// opens or is asked for.
#include "core/services/INPCUI.h"
#include "engine/runtime/Event.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct NPCInfor {
  int id = 0;            // instance identity of the NPC whose text the book shows
  Ref<INPCUI> nPCUI;     // the dialogue book; NPCs read it from here
  Event<> nPCAction;     // end-of-dialogue handlers
  Event<> onNPCAction;   // open handlers
  Predicate<> predicateCheckActive;  // interact handlers

  // The identity and the book are authored; the chains fill as NPCs start.
  void Fields(FieldSet& f);
};

}  // namespace game
