/*
 * Loads the timing and rate fields of PetRecovery under this pet's HP keys; the base does the
 * rest.
 */
#include "play/pets/Pet_4.h"

#include "engine/data/FieldSet.h"

namespace game {

void Pet_4::Fields(FieldSet& f) {
  f("m_Edit", m_Edit);
  f("timeRecoverHP", timeRecover_);
  f("timeGetHP", timeGet_);
  f("rateHP", rate_);
  f("animator", animator);
  f("nameAnimatorSkill", nameAnimatorSkill);
}

}  // namespace game
