// The network module has no component types and no frame work of its own.
#include "engine/runtime/RunOptions.h"

namespace engine {
void RegisterNetTypes() {}
void InstallNetSystems(const RunOptions&) {}
}  // namespace engine
