/*
 * Loads RateDamage from data and reports a load error for zero or a negative value, before Execute
 * can pass it on.
 */
#include "meta/panels/UIItemIncreaseDamage.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void UIItemIncreaseDamage::Fields(FieldSet& f) { f("RateDamage", RateDamage); }

void UIItemIncreaseDamage::OnLoaded(LoadContext& ctx) {
  if (RateDamage <= 0) ctx.Error("RateDamage", "must be above 0, or the item does nothing");
}

}  // namespace game
