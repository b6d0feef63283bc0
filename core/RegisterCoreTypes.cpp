#include "core/RegisterCoreTypes.h"

#include "core/save/DataManager.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void RegisterCoreTypes() {
  auto& types = engine::TypeRegistry::Instance();
  types.Register<DataManager>("DataManager");
}

}  // namespace game
