#pragma once
// A loaded scene (or a template holder): owns its objects and dispatches the
// per-frame callbacks of its behaviours in the order they were created.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
 public:
  enum class Kind { Level, Persistent, Template };
  Scene(std::string name, int buildIndex, Kind kind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Kind kind() const { return kind_; }
  bool isTemplate() const { return kind_ == Kind::Template; }
  // Objects activate only once the scene is live (after the whole scene is built).
  bool live() const { return live_; }
  // While held, objects of the scene stay inactive (building, copying).
  void HoldActivation(bool hold) { hold_ += hold ? 1 : -1; }
  bool activationAllowed() const { return live_ && hold_ == 0; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> GetRootGameObjects() const;

  // Makes the scene live: every object that will be active counts as active
  // at once, then their creation and enable steps run in authored order,
  // depth first.
  void Activate();
  // Disables and destroys everything (OnDisable of all, then OnDestroy of all).
  void UnloadAll();

  // Per-frame dispatch.
  void RunStarts();
  void DispatchUpdate();
  void DispatchFixedUpdate();
  void DispatchLateUpdate();
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);

  // Destruction requested this frame is carried out here.
  void RequestDestroy(GameObject* go);
  void RequestDestroy(Component* c);
  bool FlushDestroyed();  // true when something was destroyed
  // Whether destruction was asked for this object itself (not through a parent).
  bool DestroyRequestedFor(const GameObject* go) const;
  // After a re-parenting: a subtree taken out of a tree waiting for
  // destruction lives on, unless its destruction was asked for by itself.
  void RefreshDestroyFlags(GameObject* root);

  // Moves a root object (with its subtree) to another scene.
  void MoveRootTo(GameObject* root, Scene& other);

  // Per-scene state of engine modules (the physics world, say).
  template <typename T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }
  template <typename T>
  T* FindExtension() {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Engine bookkeeping.
  void RegisterBehaviour(Behaviour* b);
  void UnregisterBehaviour(Behaviour* b);
  void Adopt(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> Release(GameObject* go);

 private:
  void DestroyTree(GameObject* root);
  void Leave(const std::vector<GameObject*>& tree, bool unregister);
  void CollectTree(GameObject* root, std::vector<GameObject*>& out);
  void Compact();

  std::string name_;
  int buildIndex_;
  Kind kind_;
  bool live_ = false;
  int hold_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order; null where one went away
  std::vector<Behaviour*> pendingStart_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  int iterating_ = 0;
  // The dispatch under way (0 none, 1 FixedUpdate, 2 Update, 3 LateUpdate) and
  // how far it got; a behaviour moved to another scene must not get the same
  // call twice.
  int phase_ = 0;
  size_t cursor_ = 0;
  bool needsCompact_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
};

}  // namespace engine
