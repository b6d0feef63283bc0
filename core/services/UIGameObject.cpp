/*
 * Binds the zone's id by name for the field set.
 */
#include "core/services/UIGameObject.h"

#include "engine/data/FieldSet.h"

namespace game {

void UIGameObject::Fields(FieldSet& f) { f("id", id); }

}  // namespace game
