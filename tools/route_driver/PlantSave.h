#pragma once
// Plants a route's start into its save folder, through the store's own
// operations, before the game opens it.
#include <string>

#include "tools/route_driver/Route.h"

namespace route {

// The folder must be absent or empty: a route starts from a fresh save, so
// that its record replays the same way. False with `error` set on a fault.
bool PlantSaveFolder(const Plant& plant, const std::string& dir, std::string& error);

}  // namespace route
