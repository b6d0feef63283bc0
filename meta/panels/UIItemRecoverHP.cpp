/*
 * Loads RateHp from data and reports an error when it is zero or negative.
 */
#include "meta/panels/UIItemRecoverHP.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void UIItemRecoverHP::Fields(FieldSet& f) { f("RateHp", RateHp); }

void UIItemRecoverHP::OnLoaded(LoadContext& ctx) {
  if (RateHp <= 0) ctx.Error("RateHp", "must be above 0, or the item does nothing");
}

}  // namespace game
