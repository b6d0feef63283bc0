#pragma once
// On a shop cell whose item may be owned once (a pet, say): the cell hides
// once bought, and whenever the slot holds the item.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "meta/panels/IBought.h"

namespace game {
using namespace engine;

class UIShopItemBought : public Behaviour, public IBought {
 public:
  void Start() override { HideWhenHeld(); }
  void ExecuteUIItem() override { gameObject()->SetActive(false); }
  void HideWhenHeld();
};

}  // namespace game
