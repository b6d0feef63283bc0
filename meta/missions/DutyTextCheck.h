#pragma once
// The data check that the mission panel holds every mission's text in every
// locale: a row of the row template shows the mission's text, the details
// marker shows it with its " (n/m)" counter, and a group header shows its
// scene's title. A text too large for its label spills over the panel.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {
class GameObject;
}

namespace game {

// Checks the panel of a DutyManager on `object`; nothing for other objects.
void CheckDutyTexts(const engine::GameObject& object, const std::string& file, engine::LoadErrors& errors);

}  // namespace game
