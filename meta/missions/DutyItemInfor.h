#pragma once
// One reward of a mission: an inventory item, or gold when the item is
// ItemGold, with its icon in the details view.
#include <cstdint>

#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

struct DutyItemInfor {
  TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<Sprite> sprite;
  Vector2 size;
  std::int32_t count = 0;

  void Fields(FieldSet& f);
};

}  // namespace game
