#pragma once
// The data check that the dialogue book holds every page shown in it, in
// every locale: the pages of the sage, of the first-play guide and of the
// NPCs that open the book, laid out on the book's label at its width once
// open. NPCs with a dialogue panel of their own are checked against their
// own label. A page too large for the book spills over its edges.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {
class GameObject;
}

namespace game {

// Notes the book's label and the pages of `object`; NPCs' own panels are checked at once.
void NoteBookTexts(const engine::GameObject& object, const std::string& file, engine::LoadErrors& errors);
// Checks the pages noted against the book, then forgets them.
void CheckBookTexts(engine::LoadErrors& errors);

}  // namespace game
