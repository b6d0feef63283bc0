/*
 * Hands the boss's statistics to a FieldSet, each under its member's name.
 */
#include "play/bosses/BossInfor.h"

#include "engine/data/FieldSet.h"

namespace game {

void BossInfor::Fields(FieldSet& f) {
  f("heath", heath);
  f("speed", speed);
  f("damages", damages);
}

}  // namespace game
