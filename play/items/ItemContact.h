#pragma once
// A one-time pickup placed in a scene: the hero's first touch credits its
// kind through the drop pool, runs its mission hook when it has one, and the
// pickup is remembered as taken for good and destroyed.
#include "core/foundation/Singleton.h"
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesItem.h"
#include "play/items/ABIDDefault.h"

namespace game {
using namespace engine;

class ItemManager;

class ItemContact : public ABIDDefault {
 public:
  bool stop = false;  // already taken
  TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;
  int count = 1;

  void Fields(FieldSet& f) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  ServiceLookup<ItemManager> pool_{"item pool"};
};

}  // namespace game
