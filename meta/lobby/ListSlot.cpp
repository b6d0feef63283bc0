/*
 * Lists a save slot row's three label references as named fields.
 */
#include "meta/lobby/ListSlot.h"

#include "engine/data/FieldSet.h"

namespace game {

void ListSlot::Fields(FieldSet& f) {
  f("textTime", textTime);
  f("textEmpty", textEmpty);
  f("textContinue", textContinue);
}

}  // namespace game
