/*
 * Binds the fields of a shop entry and of a tab's rule to their data names, and reports entries
 * with an unusable price or scale.
 */
#include "meta/panels/SOShopItem.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "meta/panels/TypeItemMiss.h"

namespace game {

void TypeItemMiss::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("typeResourcesItemData", typeResourcesItemData);
}

void SOShopItem::Fields(FieldSet& f) {
  f("typeResourcesItemData", typeResourcesItemData);
  f("sprite", sprite);
  f("gold", gold);
  f("scale", scale);
  f("text", text);
  f("skill", skill);
  f("Name", Name);
}

void SOShopItem::OnLoaded(LoadContext& ctx) {
  if (gold < 0) ctx.Error("gold", "a price cannot be negative");
  // The cell multiplies its picture's size by this, so 0 would leave nothing to see.
  if (scale <= 0) ctx.Error("scale", "the picture's scale must be above 0");
}

}  // namespace game
