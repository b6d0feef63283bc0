#pragma once
// One save-slot row of the lobby: the play-time label, the label shown while
// the slot is empty and the one shown while it is in use.
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct ListSlot {
  Ref<Text> textTime;
  Ref<GameObject> textEmpty;
  Ref<GameObject> textContinue;

  void Fields(FieldSet& f);
};

}  // namespace game
