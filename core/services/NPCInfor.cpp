/*
 * Binds the authored speaker id and dialogue book to their field names.
 */
#include "core/services/NPCInfor.h"

#include "engine/data/FieldSet.h"

namespace game {

void NPCInfor::Fields(FieldSet& f) {
  f("id", id);
  f("nPCUI", nPCUI);
}

}  // namespace game
