/*
 * Loads RateMana from data and reports an error when it is zero or negative.
 */
#include "meta/panels/UIItemRecoverMana.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void UIItemRecoverMana::Fields(FieldSet& f) { f("RateMana", RateMana); }

void UIItemRecoverMana::OnLoaded(LoadContext& ctx) {
  if (RateMana <= 0) ctx.Error("RateMana", "must be above 0, or the item does nothing");
}

}  // namespace game
