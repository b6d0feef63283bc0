#pragma once

namespace game {

// Component and asset types of the core services, for authored data.
void RegisterCoreTypes();

}  // namespace game
