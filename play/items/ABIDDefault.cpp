/*
 * Ties a placed object to the save store through the pair of its id and the current scene's type.
 * SaveRemoval writes the pair, IsRecorded looks it up, and derived types decide what a recorded
 * object does at its start. OnLoaded guards the scheme by reporting ids used twice in one scene.
 * Both store methods need DataManager and GameManager to exist.
 */
#include "play/items/ABIDDefault.h"

#include <string>

#include "core/save/DataManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

void ABIDDefault::Fields(FieldSet& f) { f("id", id); }

void ABIDDefault::OnLoaded(LoadContext& ctx) {
  Scene* scene = gameObject()->scene();
  // A template is checked where it is placed, with the id the scene gives it.
  if (!scene || scene->isTemplate()) return;
  // Each pair is reported once, by the later object of the two.
  for (const auto& other : scene->objects()) {
    for (const auto& c : other->components()) {
      // Stops at this object, so only earlier ones are compared. If A, B and C share id 7, B
      // reports A, and C reports A and B.
      if (c.get() == this) return;
      auto* earlier = dynamic_cast<const ABIDDefault*>(c.get());
      if (earlier && earlier->id == id)
        ctx.Error("id", "id " + std::to_string(id) + " is also the id of " + other->Path() + "." +
                            earlier->TypeName() + "; remembered objects of one scene need their own ids");
    }
  }
}

bool ABIDDefault::HiddenByRemoval(const GameObject& o) const { return &o == gameObject(); }

bool ABIDDefault::IsRecorded() const {
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  if (!store || !flow) return false;
  for (const StoneData::StoneScene& scene : store->stoneData.stoneScenes) {
    // Ids are unique only within a scene, so an equal id listed under another scene type is a
    // different object.
    if (scene.typeResourcesScenes != flow->typeResourcesScenes) continue;
    for (const StoneData::StoneScene::TimeAndID& pair : scene.id)
      if (pair.id == id) return true;
  }
  return false;
}

void ABIDDefault::SaveRemoval(std::int64_t time) const {
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  if (!store || !flow) {
    Log::Error("{} on '{}': no save store or scene-flow hub; its removal is not remembered", TypeName(), name());
    return;
  }
  store->SaveDataStone(id, flow->typeResourcesScenes, time);
}

}  // namespace game
