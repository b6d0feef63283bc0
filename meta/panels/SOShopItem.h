#pragma once
// One entry of a tab: an inventory item with its picture, its price in the
// shop, the effect templates run when it is used, and its localised name.
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/TypeResourcesItemData.h"
#include "engine/data/Assets.h"
#include "engine/locale/LocalizedString.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

namespace game {
using namespace engine;

class SOShopItem : public ScriptableObject {
 public:
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<Sprite> sprite;
  std::int32_t gold = 0;  // the price
  float scale = 1;        // applied to the cell picture's size
  std::string text;       // kept by the cell, never shown
  std::vector<Ref<GameObject>> skill;  // effect templates of a consumable
  LocalizedString Name;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
};

}  // namespace game
