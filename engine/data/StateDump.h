#pragma once
// The state dump: every live object of the loaded scenes with its active
// flag, position and the declared fields of its components.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {

OrderedJson DumpState();
// One object's entry of the dump: what a tool reading the game as it runs sees of it.
OrderedJson DumpObject(const GameObject& object);
bool WriteStateDump(const std::string& path);

}  // namespace engine
