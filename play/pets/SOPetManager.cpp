/*
 * Binds the list of pet assets to its data key.
 */
#include "play/pets/SOPetManager.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOPetManager::Fields(FieldSet& f) { f("sOPets", sOPets); }

}  // namespace game
