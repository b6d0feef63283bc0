#pragma once
// The state dump: every live object of the loaded scenes with its active
// flag, position and the declared fields of its components.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {

OrderedJson DumpState();
bool WriteStateDump(const std::string& path);

}  // namespace engine
