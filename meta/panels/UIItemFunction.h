#pragma once
// What the three consumable effects share: each reaches the player through
// the scene's hub, credits it once and destroys its own object.
#include "core/foundation/TypeResourcesItem.h"
#include "engine/scene/Behaviour.h"
#include "meta/panels/IItemFunctionExecute.h"

namespace game {
using namespace engine;

class UIItemFunction : public Behaviour, public IItemFunctionExecute {
 protected:
  void Apply(TypeResourcesItem kind, float rate);
};

}  // namespace game
