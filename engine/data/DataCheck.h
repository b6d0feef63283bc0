#pragma once
// Loads every scene, template and configuration asset of the content
// directory (and whatever the modules add) and gathers every error.
#include <functional>

#include "engine/data/FieldSet.h"

namespace engine {

class GameObject;

// A module's own check (its sprite or animation files, say).
void RegisterDataCheck(const std::string& name, std::function<void(LoadErrors&)> check);
// A module's check of every object of every scene and template the data
// check builds; `file` is the scene or template file the object comes from.
using ObjectCheck = std::function<void(const GameObject& object, const std::string& file, LoadErrors& errors)>;
void RegisterObjectCheck(const std::string& name, ObjectCheck check);
// Returns the number of errors; each is also in `errors`.
int CheckAllData(LoadErrors& errors);

}  // namespace engine
