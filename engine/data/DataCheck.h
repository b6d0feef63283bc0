#pragma once
// Loads every scene, template and configuration asset of the content
// directory (and whatever the modules add) and gathers every error.
#include <functional>

#include "engine/data/FieldSet.h"

namespace engine {

// A module's own check (its sprite or animation files, say).
void RegisterDataCheck(const std::string& name, std::function<void(LoadErrors&)> check);
// Returns the number of errors; each is also in `errors`.
int CheckAllData(LoadErrors& errors);

}  // namespace engine
