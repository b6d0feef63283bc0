#pragma once
// A loot table: what an enemy, a boss, a chest or a breakable stone throws
// when it goes. Each entry throws its kind through the scene's drop pool,
// a random number of drops between the entry's least and most.
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesItem.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ItemManager;

class ItemReward : public Behaviour {
 public:
  struct ListItem {
    TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
    Vector2 count;  // x the least, y the most drops; at most one when y is 1 or less

    void Fields(FieldSet& f);
  };

  std::vector<ListItem> lists;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  // Throws the whole table at `position`, entry by entry.
  void GetItem(Vector3 position);
  // How many drops one entry throws: drawn from [x, y] when y > 1, else 1.
  static int DrawCount(Vector2 count);

 private:
  ServiceLookup<ItemManager> pool_{"item pool"};
};

}  // namespace game
