/*
 * Owns a scene's objects and carries them through activation, frame callbacks, deferred
 * destruction and transfer to another scene. Behaviours sit in one dispatch list and remember
 * their slot; removal nulls the slot, and Compact closes the gaps once no loop is running. Destroy
 * requests only flag and queue, and FlushDestroyed later runs the leaving steps, marks objects
 * dead so that Refs read null, and frees them. Callbacks can re-enter this code, so loops that
 * call them walk by index and tolerate lists that change.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/runtime/Log.h"
#include "engine/scene/Guard.h"
#include "engine/runtime/Time.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() {
  // Objects go before the module state they may still point into.
  behaviours_.clear();
  pendingStart_.clear();
  // Kills every handle before any memory goes, so a Ref followed from one object's destructor to
  // another reads null whatever the order of freeing. No OnDisable or OnDestroy runs here;
  // UnloadAll does that.
  for (auto& go : objects_) go->MarkDead();
  objects_.clear();
  extensions_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(std::move(name));
  GameObject* p = go.get();
  p->scene_ = this;
  objects_.push_back(std::move(go));
  if (parent) {
    // Linked directly: the parent is in this scene and nothing activates yet.
    p->transform_.parent_ = parent;
    parent->children_.push_back(&p->transform_);
  }
  return p;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform()->parent() && !go->destroyRequested_) out.push_back(go.get());
  return out;
}

void Scene::Activate() {
  // Set before the steps run, so activationAllowed() already answers for objects that callbacks
  // create, unless activation is held.
  live_ = true;
  std::vector<Ref<GameObject>> order;
  for (GameObject* root : GetRootGameObjects()) root->MarkComingUp(order);
  GameObject::RunComingUp(order);
}

void Scene::RegisterBehaviour(Behaviour* b) {
  // The index the behaviour is about to occupy; UnregisterBehaviour and MoveRootTo use it to find
  // the entry without a search.
  b->dispatchSlot_ = behaviours_.size();
  behaviours_.push_back(b);
  if (!b->started_) pendingStart_.push_back(b);
}

void Scene::UnregisterBehaviour(Behaviour* b) {
  size_t slot = b->dispatchSlot_;
  // The comparison keeps an outdated slot from clearing another behaviour's entry, so a repeated
  // call changes nothing here.
  if (slot < behaviours_.size() && behaviours_[slot] == b) behaviours_[slot] = nullptr;
  if (!b->started_) {
    for (auto& x : pendingStart_)
      if (x == b) x = nullptr;
  }
  needsCompact_ = true;
}

void Scene::Compact() {
  // Erasing during a loop would shift entries under its index. The flag stays set, and the
  // outermost loop compacts when it ends.
  if (iterating_ > 0 || !needsCompact_) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  // With A, null, B in the list, B moves from slot 2 to slot 1 and has to learn its new place.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->dispatchSlot_ = i;
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
  needsCompact_ = false;
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  ++iterating_;
  // The size is read again on each pass, so a behaviour registered by another's Start can start in
  // this same run. One that is disabled or inactive keeps its entry and is tried again on the next
  // call.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b) continue;
    if (b->started_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (b->enabled_ && b->owner_->activeInHierarchy_ && !b->destroyRequested_) {
      // Marked and taken off the list before the call, so a Start that throws is not run again.
      b->started_ = true;
      pendingStart_[i] = nullptr;
      RunGuarded(*b, "Start", [b] { b->Start(); });
    }
  }
  --iterating_;
  needsCompact_ = true;
  Compact();
}

// The three dispatch loops share one shape; a callback that adds behaviours
// does not reach the new ones this frame, and removals leave a null slot.
// One that came from a scene whose same dispatch had already called it is
// skipped once.
#define GAME_DISPATCH(Method, Phase)                                                     \
  ++iterating_;                                                                          \
  phase_ = Phase;                                                                        \
  const size_t n = behaviours_.size();                                                   \
  for (size_t i = 0; i < n; ++i) {                                                       \
    cursor_ = i;                                                                         \
    Behaviour* b = behaviours_[i];                                                       \
    if (!b || !b->started_ || !b->enabled_ || !b->owner_->activeInHierarchy_) continue; \
    if (b->skipPhase_ != 0) {                                                            \
      bool same = b->skipPhase_ == Phase && b->skipFrame_ == Time::frameCount &&         \
                  b->skipFixedTime_ == Time::fixedTime;                                  \
      b->skipPhase_ = 0;                                                                 \
      if (same) continue;                                                                \
    }                                                                                    \
    RunGuarded(*b, #Method, [b] { b->Method(); });                                       \
  }                                                                                      \
  phase_ = 0;                                                                            \
  --iterating_;                                                                          \
  Compact();

// The number becomes phase_, which MoveRootTo copies into skipPhase_. A behaviour moved after its
// Update call in frame 10 carries phase 2 and frame 10, so the other scene's Update passes over it
// in that frame. The first dispatch to reach it clears the mark, matching or not. Comparing
// fixedTime tells apart several fixed steps within one frame.
void Scene::DispatchFixedUpdate() { GAME_DISPATCH(FixedUpdate, 1) }
void Scene::DispatchUpdate() { GAME_DISPATCH(Update, 2) }
void Scene::DispatchLateUpdate() { GAME_DISPATCH(LateUpdate, 3) }
#undef GAME_DISPATCH

// Unlike the frame dispatches, this also reaches behaviours whose Start has not run. It leaves
// phase_ and cursor_ alone, so a call from inside a dispatch does not disturb that dispatch's
// progress.
void Scene::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
  ++iterating_;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->enabled_ && b->owner_->activeInHierarchy_) RunGuarded(*b, "callback", [&] { fn(*b); });
  }
  --iterating_;
  Compact();
}

void Scene::RequestDestroy(GameObject* go) {
  // A child flagged only through its parent passes this test and gets a queue entry of its own,
  // which keeps it marked if it is later moved out of the parent's tree.
  if (DestroyRequestedFor(go)) return;
  std::vector<GameObject*> tree;
  CollectTree(go, tree);
  for (GameObject* g : tree) g->destroyRequested_ = true;
  destroyObjects_.push_back(go);
}

void Scene::RequestDestroy(Component* c) {
  if (c->destroyRequested_) return;
  c->destroyRequested_ = true;
  destroyComponents_.push_back(c);
}

bool Scene::DestroyRequestedFor(const GameObject* go) const {
  // The flag alone can't tell, since RequestDestroy spreads it over the subtree; only the object
  // asked for is queued.
  return go->destroyRequested_ && std::find(destroyObjects_.begin(), destroyObjects_.end(), go) != destroyObjects_.end();
}

void Scene::RefreshDestroyFlags(GameObject* go) {
  if (!go->destroyRequested_ || go->leaving_ || DestroyRequestedFor(go)) return;
  const Transform* p = go->transform_.parent();
  if (p && p->gameObject()->destroyRequested_) return;
  go->destroyRequested_ = false;
  // Children come after this object's flag is cleared; otherwise the parent test above would stop
  // at each of them.
  for (Transform* c : go->transform_.children()) RefreshDestroyFlags(c->gameObject());
}

void Scene::CollectTree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* c : root->transform_.children()) CollectTree(c->gameObject(), out);
}

// Each round moves both queues out, so requests made by callbacks land in the emptied ones and
// wait for the next round. The limit of 64 ends a chain in which callbacks keep asking for more;
// what remains waits for the next call.
bool Scene::FlushDestroyed() {
  bool any = false;
  // Leaving steps may ask for more destruction; it is carried out in turn.
  for (int round = 0; round < 64 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : comps) {
      if (!c->IsAlive()) continue;  // it left with its object already
      GameObject* go = c->owner_;
      if (c->enableCalled_) {
        // Cleared before the call, so whatever the callback sets off finds this OnDisable already
        // accounted for.
        c->enableCalled_ = false;
        RunGuarded(*c, "OnDisable", [c] { c->OnDisable(); });
      }
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->StopAllRoutines();
        UnregisterBehaviour(b);
      }
      if (c->awoken_) RunGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
      auto& list = go->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          // Drops the object's owning pointer, so c must not be used after this.
          list.erase(it);
          break;
        }
      any = true;
    }
    auto roots = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (GameObject* go : roots) {
      DestroyTree(go);
      any = true;
    }
  }
  if (any) {
    // Objects are freed only after the last round. A child queued separately may come up after its
    // parent's tree has gone, and DestroyTree must still be able to ask it IsAlive().
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& g) { return !g->IsAlive(); }),
                   objects_.end());
  }
  return any;
}

// Runs every leaving step of these objects (OnDisable of all, then
// OnDestroy of all, for the components that woke) and marks them dead.
void Scene::Leave(const std::vector<GameObject*>& tree, bool unregister) {
  // Set on the whole tree before any callback, so RefreshDestroyFlags leaves the flag on an object
  // that a leaving step re-parents.
  for (GameObject* g : tree) g->leaving_ = true;
  for (GameObject* g : tree) {
    // By index with the size read again, as a callback may add components here. The vector holds
    // pointers, so c stays valid when it grows.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (c.enableCalled_) {
        c.enableCalled_ = false;
        RunGuarded(c, "OnDisable", [&c] { c.OnDisable(); });
      }
      if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
    }
    g->activeInHierarchy_ = false;
  }
  // A second pass, so the first OnDestroy runs when the whole tree has been through OnDisable and
  // is inactive.
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (c.awoken_) RunGuarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
      if (auto* b = dynamic_cast<Behaviour*>(&c); b && unregister) UnregisterBehaviour(b);
    }
  }
  // Marked dead last, so Refs between the leaving objects still resolve during their callbacks.
  for (GameObject* g : tree) {
    for (auto& c : g->components_) c->MarkDead();
    g->MarkDead();
  }
}

void Scene::DestroyTree(GameObject* root) {
  if (!root->IsAlive()) return;  // it went with a tree destroyed before it
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // Unlinked before the leaving steps, so a parent that lives on does not keep a pointer to a
  // child about to be freed.
  if (Transform* p = root->transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &root->transform_), sib.end());
    root->transform_.parent_ = nullptr;
  }
  Leave(tree, true);
}

void Scene::UnloadAll() {
  live_ = false;  // what the leaving steps create never wakes; it goes with the scene
  std::vector<GameObject*> all;
  // A snapshot: objects that callbacks create during Leave are not in it and get no leaving steps,
  // but objects_.clear() still frees them.
  for (auto& g : objects_) {
    g->destroyRequested_ = true;
    all.push_back(g.get());
  }
  // Every leaving step of the scene runs before any destruction step.
  Leave(all, false);  // the dispatch lists are dropped whole below
  destroyObjects_.clear();  // including what the leaving steps asked for
  destroyComponents_.clear();
  behaviours_.clear();
  pendingStart_.clear();
  objects_.clear();
}

// Gives up ownership only; parent links and dispatch entries stay as they are, and the result is
// null when this scene doesn't own the object.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() == go) {
      auto p = std::move(*it);
      objects_.erase(it);
      return p;
    }
  }
  return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
  go->scene_ = this;
  objects_.push_back(std::move(go));
}

void Scene::MoveRootTo(GameObject* root, Scene& other) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // The scene owns each object separately in a flat list, so every member of the tree changes
  // owner, not just the root.
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) {
        size_t slot = b->dispatchSlot_;
        // Slots up to cursor_ have had their turn in the running dispatch. With cursor_ at 4, a
        // behaviour in slot 2 is marked to be skipped, while one in slot 6 is not and may still
        // get its call in the other scene.
        if (phase_ != 0 && slot <= cursor_ && slot < behaviours_.size() && behaviours_[slot] == b) {
          b->skipPhase_ = phase_;
          b->skipFrame_ = Time::frameCount;
          b->skipFixedTime_ = Time::fixedTime;
        }
        // Must come before RegisterBehaviour, which overwrites the dispatchSlot_ that this call
        // needs to find the old entry.
        UnregisterBehaviour(b);
        other.RegisterBehaviour(b);
      }
    }
    if (auto p = Release(g)) other.Adopt(std::move(p));
  }
  // Destruction asked for here goes with the objects.
  auto handOver = [&](auto& mine, auto& theirs, auto ownerOf) {
    // An entry left behind would make this scene destroy an object that the other one owns.
    for (auto it = mine.begin(); it != mine.end();) {
      if (std::find(tree.begin(), tree.end(), ownerOf(*it)) == tree.end()) {
        ++it;
      } else {
        theirs.push_back(*it);
        it = mine.erase(it);
      }
    }
  };
  handOver(destroyObjects_, other.destroyObjects_, [](GameObject* g) { return g; });
  handOver(destroyComponents_, other.destroyComponents_, [](Component* c) { return c->owner_; });
  Compact();
}

}  // namespace engine
