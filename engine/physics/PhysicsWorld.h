#pragma once
// The physics of one scene: a Box2D world with the scene's bodies and
// colliders. Components ask for their Box2D objects when they become active
// and give them up when they leave; the world creates them lazily (before a
// step or a query), removes them at once, and queues both while it is locked
// (during a step and the contact dispatch that follows it).
//
// A step: accumulated forces applied, frozen axes zeroed, the Box2D step,
// frozen axes held (the freeze fix-up), transforms written, then the contacts
// collected during the step dispatched, then the stays of the pairs entered
// at earlier steps. A change of an object's layer is seen at the next step. Interpolated bodies get a drawn pose
// blended between their last two physics poses in the frame's animation
// phase; the physics pose is put back at the start of the next frame, so
// game code in FixedUpdate and Update always sees the physics pose.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class Scene;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Turns a collider's description into fixtures on a Box2D body: points are
// in the collider's space, mapped through its scale and its placement on
// the body. Fixtures the collider already has are reshaped in place, in
// order, while their kinds match, so that Box2D keeps their contacts.
class ShapeBuilder {
 public:
  void Box(Vector2 center, Vector2 size);
  void Circle(Vector2 center, float radius);
  void Polygon(const std::vector<Vector2>& outline, Vector2 offset);
  void Edges(const std::vector<Vector2>& points, Vector2 offset);

 private:
  friend class PhysicsWorld;
  ShapeBuilder(b2Body* body, b2FixtureDef def, Vector3 frame, Vector2 scale, std::vector<b2Fixture*>& out,
               const std::vector<b2Fixture*>& reuse)
      : body_(body), def_(def), frame_(frame), scale_(scale), out_(out), reuse_(reuse) {}
  b2Vec2 Map(Vector2 p) const;
  void Add(const b2Shape& shape);
  void AddConvex(const std::vector<b2Vec2>& points);

  b2Body* body_;
  b2FixtureDef def_;
  Vector3 frame_;  // x, y, angle in radians
  Vector2 scale_;
  std::vector<b2Fixture*>& out_;
  const std::vector<b2Fixture*>& reuse_;
  size_t reused_ = 0;  // fixtures of reuse_ taken, from the front
  bool created_ = false;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of a scene, made on first use.
  static PhysicsWorld& Of(Scene& scene);
  // The world the objects of a scene live in: objects kept across loads
  // live in the active scene's (their own scene's only while none is).
  static PhysicsWorld& For(Scene& scene);
  static Scene& HomeOf(Scene& scene);
  // A scene was loaded: the kept objects come over to its world.
  void Adopt(Scene& kept);
  static PhysicsWorld* Find(Scene& scene);
  // The live worlds of the loaded scenes.
  static const std::vector<PhysicsWorld*>& All();

  b2World& world() { return *world_; }
  Scene* scene() const { return scene_; }
  bool locked() const { return locked_; }

  // ---- component hooks ----
  void BodyWanted(Rigidbody2D& rb, bool wanted);
  void ColliderWanted(Collider2D& c, bool wanted);
  void ColliderShapeChanged(Collider2D& c);
  // Runs `fn` now, or once the dispatch is over when the world is locked.
  void Defer(std::function<void()> fn);
  void ApplyMass(Rigidbody2D& rb);
  // Puts a body (and its object) at a pose, with nothing drawn in between.
  void Teleport(Rigidbody2D& rb, b2Vec2 position, float angle);
  // A component being destroyed lets go of its Box2D objects.
  void Forget(Rigidbody2D& rb);
  void Forget(Collider2D& c);

  // ---- the frame ----
  // Applies what components asked for and dispatches the contacts that it
  // caused, until nothing is left (does nothing while locked).
  void Settle();
  void Step(float dt);
  void Interpolate(float alpha);
  void RestorePhysicsPoses();
  // The scene is going: everything is let go without any callback.
  void Shutdown();
  bool dead() const { return dead_; }

  // ---- queries ----
  void Refilter(int layerA, int layerB);
  // Asks the filter again about every contact of the collider (its object's layer changed).
  void Refilter(Collider2D& c);
  bool Touching(const Collider2D& a, const Collider2D& b) const;
  // Every fixture whose proxy box overlaps `box` and that a query with this
  // mask sees; `fn(fixture, child)` returns false to stop.
  template <typename F>
  void QueryProxies(const b2AABB& box, int layerMask, F&& fn) const;

  static Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }

 private:
  class Listener;
  class Filter;
  struct Event;
  struct ManualPair;
  struct Stay;

  void Init(Scene& scene);
  template <typename T>
  void Queue(T& item, std::vector<Ref<T>>& list);
  void MarkDirty(Rigidbody2D& rb);
  void MarkDirty(Collider2D& c);
  void ApplyPending();
  void ReconcileBody(Rigidbody2D& rb);
  void ReconcileCollider(Collider2D& c);
  bool ShouldExist(const Component& c, bool wanted) const;
  bool Foreign(Component& c);
  void KeepMotion(Rigidbody2D& rb);  // the body's velocity, for the next body made for it
  Rigidbody2D* NearestBody(Collider2D& c);
  void CreateBody(Rigidbody2D& rb);
  void DestroyBody(Rigidbody2D& rb);
  void Attach(Collider2D& c, Rigidbody2D* rb);
  void Detach(Collider2D& c);
  void BuildFixtures(Collider2D& c);
  void DestroyFixtures(Collider2D& c);
  void WakeAround(const Collider2D& c);
  bool PullBody(Rigidbody2D& rb);
  void CheckCollider(Collider2D& c);
  void PlaceFrame(const Collider2D& c, Vector3& frame, Vector2& scale) const;
  void WriteTransform(Rigidbody2D& rb, b2Vec2 pos, float angle);
  void RemoveStatic(Collider2D& c);
  void MoveForeign();
  void UpdateManualPairs();
  void DropManualPairs(const Collider2D& c);
  void Dispatch();
  void Deliver(const Event& e, bool sideA);
  size_t AddStay(uint64_t key, const Event& e, bool sideA);
  bool RemoveStay(uint64_t key);
  void DropStay(size_t slot);
  void StopListening(size_t slot);
  void DispatchStays();
  void Stayed(Stay& s);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  Scene* scene_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;   // with a Box2D body
  // Colliders with a static Box2D body of their own, with what their
  // transform chain looked like, polled at every step.
  struct StaticSlot {
    const Transform* transform;
    uint64_t version;
    Collider2D* collider;
    int layer;  // the collider's filter layer, kept here for the step's poll
  };
  std::vector<StaticSlot> statics_;
  size_t objectCount_ = 0;  // of the scene at the last step: a change may mean objects left it
  std::vector<Ref<Rigidbody2D>> dirtyBodies_;
  std::vector<Ref<Collider2D>> dirtyColliders_;
  std::vector<std::function<void()>> deferred_;
  std::vector<Event> events_;
  std::vector<b2Fixture*> scratchFixtures_;  // a collider's fixtures while they are reshaped
  std::vector<ManualPair> manual_;  // trigger pairs Box2D does not make (no dynamic side)
  std::vector<Ref<Behaviour>> receivers_;
  // (receiver, other) told of an enter and not yet of the exit, to its slot
  // in stays_, the pairs whose stay someone may handle.
  static constexpr uint32_t kNotListening = UINT32_MAX;
  std::unordered_map<uint64_t, uint32_t> entered_;
  std::vector<Stay> stays_;
  uint64_t steps_ = 0;
  bool locked_ = false;
  bool dead_ = false;
};

template <typename F>
void PhysicsWorld::QueryProxies(const b2AABB& box, int layerMask, F&& fn) const {
  struct Callback {
    const b2BroadPhase* bp;
    int mask;
    F* fn;
    bool QueryCallback(int32 id) {
      auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
      if (mask != LayerMask::kEverything && !LayerMask(mask).Contains(ColliderOf(proxy->fixture)->gameObject()->layer))
        return true;
      return (*fn)(proxy->fixture, static_cast<int>(proxy->childIndex));
    }
  };
  const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
  Callback cb{&bp, layerMask, &fn};
  bp.Query(&cb, box);
}

}  // namespace engine
