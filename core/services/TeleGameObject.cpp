/*
 * Binds the post's id and the map panel by name.
 */
#include "core/services/TeleGameObject.h"

#include "engine/data/FieldSet.h"

namespace game {

void TeleGameObject::Fields(FieldSet& f) {
  f("id", id);
  f("telePostGameObject", telePostGameObject);
}

}  // namespace game
