#pragma once
// A scene object: name, tag, layer, active flags, a transform, components
// and, through the transform, children. It owns its components; the scene
// owns the objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/MethodSet.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // The names from the root down: "Canvas/Panel/Button".
  std::string Path() const;

  // Creates a new object in the active scene (under `parent` when given).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the method registered under `method` on every component of this
  // object; true when at least one received it.
  bool SendMessage(const std::string& method, const MessageArg& arg = {});

  // Active objects of the loaded scenes.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Engine bookkeeping.
  void OnParentChanged();
  // Brings the active-in-hierarchy flag up to date, running the enable and
  // disable steps of every object whose state changes.
  void RefreshActive();
  bool destroyRequested() const { return destroyRequested_; }
  bool leavingNow() const { return leaving_; }  // its disable and destroy steps are running

 private:
  friend class Scene;
  friend class SceneLoader;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
  }
  bool ShouldBeActive() const;
  // Coming up, an object and every part of it that will be active count as
  // active before any of their creation steps runs (so those steps find one
  // another); `order` lists them in authored order, depth first.
  void MarkComingUp(std::vector<Ref<GameObject>>& order);
  // Runs the creation and enable steps of the marked objects in that order.
  static void RunComingUp(const std::vector<Ref<GameObject>>& order);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);

  Transform transform_;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool comingUp_ = false;  // counts as active; its creation steps have not run yet
  bool leaving_ = false;  // its disable and destroy steps are running
};

inline Transform* Component::transform() const { return owner_->transform(); }

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

// Deferred destruction: at the end of the frame, or after `delay` game
// seconds (the first request for an object decides its moment).
void Destroy(Object* object, float delay = 0);
void Destroy(const GameObject* object, float delay = 0);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
template <typename T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  GameObject* go = Instantiate(original->gameObject(), position, rotation, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
