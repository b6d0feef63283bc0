/*
 * Lists a menu entry's label and marker position as named fields.
 */
#include "meta/lobby/ListSelect.h"

#include "engine/data/FieldSet.h"

namespace game {

void ListSelect::Fields(FieldSet& f) {
  f("text", text);
  f("position", position);
}

}  // namespace game
