#pragma once
// Components are what a scene object is made of. `Component` carries the
// creation, enable, disable and destruction steps; `Behaviour` (Behaviour.h)
// adds the enabled flag, the per-frame and contact callbacks and routines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldSet;
class MethodSet;
class LoadContext;

class Component : public Object {
 public:
  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Authored fields and callable methods, declared once per type.
  virtual void Fields(FieldSet&) {}
  virtual void Methods(MethodSet&) {}
  // Runs once every field of the scene or template is in place, before any
  // creation step; checks what only the whole object can tell (bindings).
  virtual void OnLoaded(LoadContext&) {}
  // Run-time state beyond the authored fields, as name and text pairs, for
  // the state dump (an animator's current state, say).
  virtual void DescribeState(std::vector<std::pair<std::string, std::string>>&) const {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Plain components are always enabled; behaviours have a switch.
  virtual bool IsEnabledSelf() const { return true; }

  // The registered type name ("SpriteRenderer"), or the compiler's name.
  std::string TypeName() const;
  bool awoken() const { return awoken_; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
};

}  // namespace engine
