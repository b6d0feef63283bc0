/*
 * Binds the ordered list of item assets to its field.
 */
#include "play/items/SOItemManager.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOItemManager::Fields(FieldSet& f) { f("sODuties", sODuties); }

}  // namespace game
