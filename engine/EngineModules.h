#pragma once
#include "engine/runtime/RunOptions.h"

namespace engine {

// Component types, asset loaders and layer names of every engine module.
void RegisterEngineTypes();
// Frame-loop systems of every module (drawing, sound, input, physics...).
void InstallEngineSystems(const RunOptions& options);
// Whether the build holds a module ("render", "input", "cloud"...).
bool EngineHasModule(const char* name);

}  // namespace engine
