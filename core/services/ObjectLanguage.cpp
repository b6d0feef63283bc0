/*
 * Binds the authored list of language markers to its field name.
 */
#include "core/services/ObjectLanguage.h"

#include "engine/data/FieldSet.h"

namespace game {

void ObjectLanguage::Fields(FieldSet& f) { f("toggles", toggles); }

}  // namespace game
