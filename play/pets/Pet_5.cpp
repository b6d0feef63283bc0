/*
 * Loads the timing and rate fields of PetRecovery under this pet's mana keys; the base does the
 * rest.
 */
#include "play/pets/Pet_5.h"

#include "engine/data/FieldSet.h"

namespace game {

void Pet_5::Fields(FieldSet& f) {
  f("m_Edit", m_Edit);
  f("timeRecoverMana", timeRecover_);
  f("timeGetMana", timeGet_);
  f("rateMana", rate_);
  f("animator", animator);
  f("nameAnimatorSkill", nameAnimatorSkill);
}

}  // namespace game
