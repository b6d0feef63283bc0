#pragma once
// A menu entry the lobby's marker can point at: its label and where the
// marker stands for it (an anchored position on the marker's parent).
#include "engine/runtime/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct ListSelect {
  Ref<Text> text;
  Vector2 position;

  void Fields(FieldSet& f);
};

}  // namespace game
