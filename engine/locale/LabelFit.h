#pragma once
// The data check that a label holds its string-table text in every locale:
// the text laid out as the label draws it (its font size, its wrapping at
// the rect's width) must fit the rect, or it spills over the panel (nothing
// clips a label). Measured in canvas units at one pixel per unit, as the
// reference resolution draws them.
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/locale/LocalizedString.h"
#include "engine/runtime/Math.h"

namespace engine {

class Text;

// What decides a text's room on a label: its font size, its wrapping and its rect's size.
struct LabelBox {
  int fontSize = 14;
  bool wrap = true;
  Vector2 size;
};
LabelBox BoxOf(const Text& label);
// Width of the widest line and height of all lines of `s` laid out in `box`.
Vector2 RoomFor(const LabelBox& box, const std::string& s);

// Whether the label's box can be known from the data alone: a rect under a
// canvas, or a template's rect whose top rect has a size of its own (a top
// rect stretched over a parent not there yet is sized where it is placed).
bool HasKnownBox(const Text& label);

// One error per locale whose text of `text` (followed by `suffix`, a part
// the code adds) does not fit `box`: "`where`: 'entry' in fr ("...") takes
// W x H at font size N; its box is W x H". An entry a locale lacks is left
// to the string checks.
void CheckTextFits(const LabelBox& box, const LocalizedString& text, const std::string& suffix,
                   const std::string& where, LoadErrors& errors);
// The same for a label, `where` being "`file`: Path/Of/Label.`field`".
void CheckLabelFits(const Text& label, const LocalizedString& text, const std::string& file, const std::string& field,
                    LoadErrors& errors);

}  // namespace engine
