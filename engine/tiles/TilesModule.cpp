// Registration of the tile module.
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/RunOptions.h"
#include "engine/tiles/TileCollider2D.h"
#include "engine/tiles/TileLayer.h"

namespace engine {

void RegisterTilesTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<TileLayer>("TileLayer");
  r.Register<TileCollider2D>("TileCollider2D");
}

// Tile layers draw through the render system and collide through the physics one.
void InstallTilesSystems(const RunOptions&) {}

}  // namespace engine
