#pragma once
// A single-instance spawner keeping, per template index, a pool of objects
// made from that template. Spawning reuses the first object of the pool that
// is not active in the hierarchy and creates a new one (a child of the
// spawner's object) only when every pooled object is in use. Pools only grow;
// an object goes back to its pool by being deactivated by whoever uses it.
#include <cstddef>
#include <vector>

#include "core/foundation/Singleton.h"
#include "engine/data/FieldSet.h"

namespace game {
using namespace engine;

// One pool: the objects made from one template, in creation order.
struct Object {
  std::vector<Ref<GameObject>> allGameObject;

  void Fields(FieldSet& f) { f("allGameObject", allGameObject); }
};

template <typename O>
class ObjectManager : public Singleton<O> {
 public:
  // Inside spawners `Object` names the pool record, not the engine's base of everything.
  using Object = game::Object;

  std::vector<Ref<GameObject>> objects;  // templates, by kind index
  std::vector<Object> objectsOld;        // one pool per template, at the same index

  // Spawners with fields of their own call this first.
  void Fields(FieldSet& f) override {
    f("objects", objects);
    f("objectsOld", objectsOld);
  }

  // The spawned object, or none for a negative index.
  virtual GameObject* SpawnGameObject(int index, Vector3 position, Quaternion rotation, Vector3 scale) {
    if (index < 0) return nullptr;
    if (!CheckIndex(index, "SpawnGameObject")) return nullptr;
    std::vector<Ref<GameObject>>& pool = objectsOld[static_cast<std::size_t>(index)].allGameObject;
    for (const Ref<GameObject>& pooled : pool) {
      // A pooled object destroyed by someone else is none and never comes back.
      GameObject* go = pooled.get();
      if (!go || go->destroyRequested() || go->activeInHierarchy()) continue;
      go->transform()->SetPosition(position);
      go->transform()->SetRotation(rotation);
      go->transform()->SetLocalScale(scale);
      go->SetActive(true);
      return go;
    }
    GameObject* created =
        Instantiate(objects[static_cast<std::size_t>(index)].get(), position, rotation, this->transform());
    if (!created) return nullptr;
    created->transform()->SetLocalScale(scale);
    pool.push_back(created);
    created->SetActive(true);
    return created;
  }

  // The template of `index` itself, not a pooled copy.
  GameObject* GetSkill(int index) {
    if (!CheckIndex(index, "GetSkill")) return nullptr;
    return objects[static_cast<std::size_t>(index)].get();
  }

 protected:
  // Destroys every object of pool `index` and empties it; the template and
  // the other pools stay as they are.
  void ClearObjectsOld(int index) {
    if (!CheckIndex(index, "ClearObjectsOld")) return;
    std::vector<Ref<GameObject>>& pool = objectsOld[static_cast<std::size_t>(index)].allGameObject;
    for (const Ref<GameObject>& pooled : pool) Destroy(pooled.get());
    pool.clear();
  }

 private:
  // An index past the templates or the pools is an error that changes nothing.
  bool CheckIndex(int index, const char* operation) const {
    if (index >= 0 && static_cast<std::size_t>(index) < objects.size() &&
        static_cast<std::size_t>(index) < objectsOld.size())
      return true;
    Log::Error("{} of '{}': index {} is out of range ({} templates, {} pools)", operation,
               this->gameObject()->name, index, objects.size(), objectsOld.size());
    return false;
  }
};

}  // namespace game
