/*
 * Creates, copies, activates and destroys scene objects and moves them between scenes. State
 * changes funnel into RefreshActive, which compares the cached activeInHierarchy_ with
 * ShouldBeActive and runs component callbacks for the difference, parents before children.
 * Creation has two passes: MarkComingUp flags the whole subtree, then RunComingUp wakes it object
 * by object. Callbacks may change anything in the middle, so the loops check the flags again after
 * each one. Destruction is only requested here and carried out by the scene or the engine.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Guard.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

// Reads the parent's cached flag instead of walking to the root, so a parent must be brought up to
// date before its children.
bool GameObject::ShouldBeActive() const {
  const Transform* parent = transform_.parent();
  return activeSelf_ && !destroyRequested_ && scene_ && scene_->activationAllowed() &&
         (!parent || parent->gameObject()->activeInHierarchy_);
}

void GameObject::RefreshActive() {
  bool should = ShouldBeActive();
  if (should == activeInHierarchy_) return;
  if (should) {
    std::vector<Ref<GameObject>> order;
    MarkComingUp(order);
    RunComingUp(order);
    return;
  }
  // Cleared before the callbacks, so they see the object as inactive and a nested RefreshActive
  // returns at once unless the object should be active again.
  activeInHierarchy_ = false;
  // An object turned off before its turn in RunComingUp is skipped there because of this.
  comingUp_ = false;
  // Components added during a leaving step are taken in turn too.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_) return;  // a callback turned us back on
    DeactivateComponent(*components_[i]);
  }
  if (activeInHierarchy_) return;
  auto children = transform_.children();  // a callback may re-parent
  for (Transform* child : children) {
    // A child that a callback moved elsewhere no longer depends on this object, so it is passed
    // over.
    if (child->parent() == &transform_) child->gameObject()->RefreshActive();
  }
}

// The flag is set before the recursion because each child's ShouldBeActive reads it. With A
// holding B and a switched-off C, the order becomes A, B; C and everything under it stay out.
void GameObject::MarkComingUp(std::vector<Ref<GameObject>>& order) {
  if (activeInHierarchy_ || !ShouldBeActive()) return;
  activeInHierarchy_ = true;
  comingUp_ = true;
  order.emplace_back(this);
  for (Transform* child : transform_.children()) child->gameObject()->MarkComingUp(order);
}

void GameObject::RunComingUp(const std::vector<Ref<GameObject>>& order) {
  for (const Ref<GameObject>& r : order) {
    GameObject* go = r.get();
    // The Ref reads as null once the object is gone, so an earlier object's callback may remove
    // later entries of the list.
    if (!go || !go->comingUp_) continue;  // gone, or a callback already turned it off (or on again)
    go->comingUp_ = false;
    // Its destruction may have been asked for meanwhile: then it never wakes.
    if (!go->ShouldBeActive()) {
      // The object was already marked active, so this takes the mark back from it and its
      // children. Components that were never enabled get no OnDisable.
      go->RefreshActive();
      continue;
    }
    // Components added during a creation step are taken in turn too.
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
      go->ActivateComponent(*go->components_[i]);
  }
}

// Awake runs once in a component's life, OnEnable at each activation. Both flags are set before
// their callback, so calling this again for the same component is harmless, as happens when one is
// added during RunComingUp.
void GameObject::ActivateComponent(Component& c) {
  if (c.destroyRequested_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_->RegisterBehaviour(b);
    RunGuarded(c, "Awake", [&c] { c.Awake(); });
    // Awake may have switched the object off or asked for the component's destruction; OnEnable
    // must not follow then.
    if (!activeInHierarchy_ || c.destroyRequested_) return;
  }
  if (c.IsEnabledSelf() && !c.enableCalled_) {
    c.enableCalled_ = true;
    RunGuarded(c, "OnEnable", [&c] { c.OnEnable(); });
  }
}

void GameObject::DeactivateComponent(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    RunGuarded(c, "OnDisable", [&c] { c.OnDisable(); });
  }
  // Done even when OnDisable was not due, since a disabled behaviour keeps its routines running
  // until its object goes inactive.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
}

namespace {
// A new object cannot go under one whose leaving steps are running: it would
// outlive its parent. It is made at the top of the scene instead.
Transform* UsableParent(Transform* parent, const std::string& name) {
  if (!parent || !parent->gameObject()->leavingNow()) return parent;
  Log::Error("'{}' cannot be made under '{}', which is being destroyed; it is made at the top of the scene", name,
             parent->gameObject()->name);
  return nullptr;
}
}  // namespace

GameObject* GameObject::Create(std::string name, Transform* parent) {
  // A refused parent becomes null, so the object then lands in the active scene, which need not be
  // the scene of that parent.
  parent = UsableParent(parent, name);
  Scene* s = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!s) {
    Log::Error("no scene is loaded to create '{}' in", name);
    return nullptr;
  }
  GameObject* go = s->CreateObject(std::move(name), parent);
  go->RefreshActive();
  return go;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // On an inactive object the component waits for the next activation; on one still coming up, the
  // loop in RunComingUp reaches it.
  if (activeInHierarchy_ && !comingUp_) ActivateComponent(*c);  // else in its turn
  return c;
}

bool GameObject::SendMessage(const std::string& method, const MessageArg& arg) {
  bool received = false;
  auto& reg = TypeRegistry::Instance();
  // Held separately from the object, so it can still be read after a called method has destroyed
  // this object.
  auto life = this->life();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyRequested_) continue;
    for (const MethodEntry& m : reg.MethodsOf(c)) {
      if (m.name != method) continue;
      RunGuarded(c, method.c_str(), [&] { m.call(c, arg); });
      received = true;
      // The component list went with the object, so the loop must end before touching it again.
      if (!life->alive) return received;
    }
  }
  return received;
}

// The first match wins, in the order of the loaded scenes and of the objects in each.
GameObject* GameObject::Find(std::string_view n) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& go : s->objects())
      if (go->activeInHierarchy_ && !go->destroyRequested_ && go->name == n) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& go : s->objects())
      if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag == t) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& go : s->objects())
      if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag == t) out.push_back(go.get());
  return out;
}

// Expects the new parent link to be in place already. A move to another scene takes the link
// apart, moves the subtree as a root, then links it again as the parent's last child.
void GameObject::OnParentChanged() {
  Transform* parent = transform_.parent();
  if (parent && parent->gameObject()->scene_ != scene_ && scene_) {
    // Joining a parent of another scene moves the subtree into it.
    GameObject* top = this;
    auto* from = scene_;
    auto* to = parent->gameObject()->scene_;
    // Detach first so MoveRootTo sees a root; the parent link is restored below.
    transform_.parent_ = nullptr;
    auto& sib = parent->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
    from->MoveRootTo(top, *to);
    transform_.parent_ = parent;
    parent->children_.push_back(&transform_);
  }
  // Comes before RefreshActive because ShouldBeActive reads the destroy flag.
  if (scene_) scene_->RefreshDestroyFlags(this);
  RefreshActive();
}

// Accepts an object or a component; null, dead or sceneless ones are ignored. A delay of zero or
// less goes straight to the scene as a request.
void Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  auto* go = dynamic_cast<GameObject*>(object);
  auto* c = go ? nullptr : dynamic_cast<Component*>(object);
  GameObject* owner = go ? go : c ? c->gameObject() : nullptr;
  if (!owner || !owner->scene()) return;
  if (owner->scene()->isTemplate()) {
    Log::Error("Destroying a template is not allowed ('{}')", owner->name);
    return;
  }
  if (delay > 0) {
    Engine::Get().ScheduleDestroy(object, delay);
  } else if (go) {
    go->scene()->RequestDestroy(go);
  } else {
    owner->scene()->RequestDestroy(c);
  }
}

void Destroy(const GameObject* object, float delay) {
  // The cast to Object* picks the other overload. A plain GameObject* would match this one better
  // and call it again without end.
  Destroy(static_cast<Object*>(const_cast<GameObject*>(object)), delay);
}

namespace {
// Copies `original` under `parent` (or into the active scene), placed at
// `pose` when given, and runs the copy's creation steps once it is whole.
GameObject* Copy(const GameObject* original, Transform* parent, const std::pair<Vector3, Quaternion>* pose) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is none");
    return nullptr;
  }
  parent = UsableParent(parent, original->name);
  Scene* target = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!target) {
    Log::Error("Instantiate: no scene is loaded");
    return nullptr;
  }
  // While activation is held, ShouldBeActive is false, so no Awake runs on a half-built copy. The
  // hold must end before RefreshActive, or the copy would stay inactive.
  target->HoldActivation(true);
  GameObject* copy = SceneLoader::CloneTree(*original, *target, parent);
  // Placed before the creation steps, so Awake and OnEnable already see the final position and
  // rotation.
  if (pose) {
    copy->transform()->SetPosition(pose->first);
    copy->transform()->SetRotation(pose->second);
  }
  target->HoldActivation(false);
  copy->RefreshActive();
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  std::pair<Vector3, Quaternion> pose{position, rotation};
  return Copy(original, parent, &pose);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) { return Copy(original, parent, nullptr); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->scene()) return;
  if (object->scene()->isTemplate() || object->leavingNow()) {
    Log::Error("DontDestroyOnLoad: '{}' is a template or is being destroyed", object->name);
    return;
  }
  if (object->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects ('{}')", object->name);
    return;
  }
  Scene& keep = SceneManager::Persistent();
  // An object that is already in the persistent scene is left where it is, so repeated calls do
  // nothing.
  if (object->scene() != &keep) object->scene()->MoveRootTo(object, keep);
}

}  // namespace engine
