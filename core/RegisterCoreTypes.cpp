#include "core/RegisterCoreTypes.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void RegisterCoreTypes() {}

}  // namespace game
