#pragma once
// The scene's drop pool. When the scene starts it takes one template per
// item asset of its table (pool index i is the i-th asset, and its kind is
// typeResourcesItems[i]); throwing a kind reuses a resting drop of that kind
// or makes a new one. It also credits what the hero collects and carries
// the mission reports of collected items into the inventory.
#include <vector>

#include "core/foundation/ObjectManager.h"
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesDuty.h"
#include "core/foundation/TypeResourcesItem.h"
#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "core/services/ResourcesUIManager.h"
#include "play/items/SOItemManager.h"

namespace game {
using namespace engine;

class ItemManager : public ObjectManager<ItemManager> {
 public:
  Ref<SOItemManager> sOItemManager;
  std::vector<TypeResourcesItem> typeResourcesItems;  // the kind of each pool index, built at scene start
  Vector2 force{0, 150};  // y the upward throw; x is drawn again before every throw

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;

  // Throws `count` drops of `type` at `position` (one when count is 1 or
  // less); nothing when no pool index holds the kind.
  void SpawnItem(TypeResourcesItem type, Vector3 position, int count);
  // Credits one collected item: the item sound, the effect at `position`,
  // then by kind: gold +1 whatever `count`, health or mana `count`, light
  // `count` on the scene's light meter (none in the scene: nothing).
  void GetItem(TypeResourcesItem type, TyResourcesEffect effect, int count, Vector3 position);
  // Reports a mission item and puts what the report earned into tab `tab`:
  // a stone always one, any other item only when a mission took it.
  void GetItemDuty(TypeResourcesUIItem tab, TypeResourcesDuty duty, int count, TypeResourcesItemData item);
  // The last mission of a kind was claimed: its items leave the inventory, stones excepted.
  void FinishDuty(TypeResourcesUIItem tab, int count, TypeResourcesItemData item);

 private:
  void InitPool();
  int IndexOf(TypeResourcesItem type) const;  // -1 when no pool index holds it
  // The missions' answer; without a mission service, not taken.
  int AskDuty(TypeResourcesDuty duty, int count) const;
  void CreditPlayer(TypeResourcesItem type, int count);

  ServiceLookup<AudioManager> audio_{"sound service"};
  ServiceLookup<EffectManager> effects_{"effect service"};
  ServiceLookup<ResourcesUIManager> counters_{"resource counters"};
  ServiceLookup<GameManager> hub_{"scene-flow hub"};
  ServiceLookup<DataManager> store_{"save store"};
};

}  // namespace game
