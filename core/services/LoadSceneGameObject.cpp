/*
 * Turns the player's touch of a trigger into a scene change in two steps: the save store records
 * the target and the arrival side, then the scene flow fades out and loads that target. Each step
 * checks its own service, so a scene without a save store still changes scenes.
 */
#include "core/services/LoadSceneGameObject.h"

#include <string>

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Log.h"

namespace game {

void LoadSceneGameObject::Fields(FieldSet& f) {
  f("typeResourcesScenes", typeResourcesScenes);
  f("start", start);
}

void LoadSceneGameObject::OnLoaded(LoadContext& ctx) {
  const std::string name(ToString(typeResourcesScenes));
  if (typeResourcesScenes == TypeResourcesScenes::No_Scene)
    ctx.Error("typeResourcesScenes", "names no scene, so the exit leads nowhere");
  else if (!GameManager::IsSceneOfBuild(name))
    ctx.Error("typeResourcesScenes", "'" + name + "' is not a scene of build.json, so the exit leads nowhere");
}

void LoadSceneGameObject::OnTriggerEnter2D(Collider2D& other) {
  // Other colliders, such as enemies or projectiles, pass through without effect.
  if (!other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) return;
  // The mark is written before the load is requested, so it is in the store by the time the target
  // scene starts.
  if (DataManager* store = DataManager::Instance()) store->SavaDataLoadScene(typeResourcesScenes, true, start);
  else Log::Error("LoadSceneGameObject on {}: no save store, so the arrival side is not marked", gameObject()->name);
  if (GameManager* flow = GameManager::Instance()) flow->EnableImageLoad(std::string(ToString(typeResourcesScenes)));
  else Log::Error("LoadSceneGameObject on {}: no GameManager in the scene, so the exit loads nothing", gameObject()->name);
}

}  // namespace game
