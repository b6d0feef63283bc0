/*
 * Binds the pet entry of the asset to its data key.
 */
#include "play/pets/SOPet.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOPet::Fields(FieldSet& f) { f("typePet", typePet); }

}  // namespace game
