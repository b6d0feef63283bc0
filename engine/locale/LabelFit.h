#pragma once
// The data check that a label holds its string-table text in every locale:
// the text laid out as the label draws it (its font size, its wrapping at
// the rect's width) must fit the rect, or it spills over the panel.
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/locale/LocalizedString.h"

namespace engine {

class Text;

// Whether the label's box can be known from the data alone: a rect under a
// canvas, or a template's rect whose top rect has a size of its own (a top
// rect stretched over a parent not there yet is sized where it is placed).
bool HasKnownBox(const Text& label);

// One error per locale whose text of `text` does not fit the label, naming
// `file`, the label's object, `field` (what holds the reference), the entry
// and the locale. An entry a locale lacks is left to the string checks.
void CheckLabelFits(const Text& label, const LocalizedString& text, const std::string& file, const std::string& field,
                    LoadErrors& errors);

}  // namespace engine
