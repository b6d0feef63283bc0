/*
 * Keeps one Box2D world per scene in agreement with that scene's transforms, bodies and colliders.
 * The component hooks mostly just queue a component; Settle then brings the Box2D side into line
 * and delivers the contact events this raises, round after round until all is quiet. Step settles,
 * pulls in transforms that were moved, applies forces, runs the solver, writes the poses back, and
 * delivers enters and exits before stays. While locked_ is set, during the solver and the dispatch
 * loops, Settle does nothing and Defer stores its calls, so such changes wait until the loop is
 * over.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kSettleRounds = 16;

// Changes whenever a transform on the chain up to the root changes or the
// chain itself does.
uint64_t ChainVersion(const Transform* t) {
  uint64_t h = 1469598103934665603ull;
  for (; t; t = t->parent()) {
    // The address goes in with the version, so that a new parent shows even when its version
    // number equals the old one's. The result is good only for comparing with an earlier one.
    h ^= t->version() + reinterpret_cast<uintptr_t>(t) * 31u;
    h *= 1099511628211ull;
  }
  return h;
}

// Multiplies the local scales up to the root and keeps their signs, so mirroring survives: a child
// at (2, 3) under a parent at (-1, 1) gives (-2, 3). Rotations between the levels are not taken
// into account.
Vector2 SignedScale(const Transform* t) {
  Vector2 s{1, 1};
  for (; t; t = t->parent()) {
    Vector3 l = t->localScale();
    s.x *= l.x;
    s.y *= l.y;
  }
  return s;
}

float AngleRadians(const Transform* t) {
  float deg = t->rotation().eulerAngles().z;
  // Brings the upper half turn below zero, so 350 degrees becomes -10, about -0.175 radians.
  if (deg > 180) deg -= 360;
  return deg * Mathf::Deg2Rad;
}

b2Vec2 Rotate(b2Vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The live worlds: a world lives from its scene's first use of physics to
// the scene's unloading.
std::vector<PhysicsWorld*>& LiveWorlds() {
  // Plain pointers that own nothing: Init adds a world and Shutdown takes it out, before the
  // object itself goes.
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

// The order matters: (1, 2) and (2, 1) are different keys, one for each side of a pair. The inner
// cast to 32 bits keeps a negative id from spreading its sign over the receiver's half.
uint64_t PairKey(int receiver, int other) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(receiver)) << 32) | static_cast<uint32_t>(other);
}

// An object whose destruction has been asked for counts as gone already, though it is still alive.
bool Usable(const GameObject* go) { return go && go->IsAlive() && go->activeInHierarchy() && !go->destroyRequested(); }

}  // namespace

// ---------------------------------------------------------------------------
// Contacts as they are collected during a step.

struct PhysicsWorld::Event {
  enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind;
  // References rather than pointers, because a handler that runs earlier in the same dispatch may
  // destroy one of these; Deliver tests them before use.
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> bodyA, bodyB;
  // Copied at the time of contact, so that the pair's key can still be formed for an exit when the
  // component no longer exists.
  int idA, idB;
  Vector2 relativeVelocity;  // of b relative to a
  bool enter() const { return kind == TriggerEnter || kind == CollisionEnter; }
  bool trigger() const { return kind == TriggerEnter || kind == TriggerExit; }
};

// A pair counts as the same by its two ids alone. The order by ids is what lets UpdateManualPairs
// compare the old and new lists by binary search.
struct PhysicsWorld::ManualPair {
  Collider2D* a;
  Collider2D* b;
  int idA, idB;
  bool operator<(const ManualPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool operator==(const ManualPair& o) const { return idA == o.idA && idB == o.idB; }
};

// One side of an entered pair, told of the stay at each later step: the
// behaviours of its objects that may handle it (an empty default handler
// takes itself off the list once it has run, and a pair nobody listens to
// leaves the stay list, so that resting contacts cost nothing).
struct PhysicsWorld::Stay {
  // Also the way back to entered_, whose slot number has to follow when this entry is moved within
  // stays_.
  uint64_t key;
  Ref<Collider2D> self, other;
  Ref<Rigidbody2D> selfBody, otherBody;
  bool trigger;
  uint64_t since;  // the step that began it
  std::vector<Ref<Behaviour>> receivers;
};

// Only records what Box2D reports. The callbacks arrive in the middle of a step or of a fixture's
// destruction, when the Box2D world must not be changed, so no handler is called from here.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { Add(c, true); }
  void EndContact(b2Contact* c) override { Add(c, false); }

 private:
  void Add(b2Contact* contact, bool begin) {
    if (w_.dead_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    bool trigger = fa->IsSensor() || fb->IsSensor();
    Event::Kind kind = trigger ? (begin ? Event::TriggerEnter : Event::TriggerExit)
                               : (begin ? Event::CollisionEnter : Event::CollisionExit);
    // Box2D reports the begin before it solves the contact, so this is the speed of approach and
    // not what is left after the impact.
    Vector2 rel = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
    w_.events_.push_back({kind, a, b, a->rigidbody_, b->rigidbody_, a->GetInstanceID(), b->GetInstanceID(), rel});
  }
  PhysicsWorld& w_;
};

// The collision matrix of the 32 layers, instead of Box2D's 16 category bits.
class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  // Reads the layers as they are now, but Box2D asks only when it makes or refilters a contact; a
  // changed layer therefore needs Refilter to take effect on existing pairs.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    return Physics2D::LayersCollide(ColliderOf(fa)->gameObject()->layer, ColliderOf(fb)->gameObject()->layer);
  }
};

// ---------------------------------------------------------------------------
// Shapes

b2Vec2 ShapeBuilder::Map(Vector2 p) const {
  // Scale first, then turn, then shift into the body's space. With scale (2, 1) and a frame at (1,
  // 0) turned by 90 degrees, the point (1, 0) goes to (2, 0), then (0, 2), then (1, 2).
  b2Vec2 s{p.x * scale_.x, p.y * scale_.y};
  return Rotate(s, frame_.z) + b2Vec2{frame_.x, frame_.y};
}

// Copies a shape over one of the same kind.
static void AssignShape(b2Shape& to, const b2Shape& from) {
  switch (from.GetType()) {
    case b2Shape::e_circle: static_cast<b2CircleShape&>(to) = static_cast<const b2CircleShape&>(from); break;
    case b2Shape::e_edge: static_cast<b2EdgeShape&>(to) = static_cast<const b2EdgeShape&>(from); break;
    case b2Shape::e_polygon: static_cast<b2PolygonShape&>(to) = static_cast<const b2PolygonShape&>(from); break;
    default: break;
  }
}

// Reuses old fixtures in order while the kinds match. With a circle and two boxes before, and a
// circle, an edge and a box now, the circle is reshaped, the edge and the box are created, and
// BuildFixtures destroys both old boxes because reused_ stopped at 1.
void ShapeBuilder::Add(const b2Shape& shape) {
  if (!created_ && reused_ < reuse_.size() && reuse_[reused_]->GetType() == shape.GetType()) {
    b2Fixture* f = reuse_[reused_++];
    AssignShape(*f->GetShape(), shape);
    out_.push_back(f);
    return;
  }
  created_ = true;  // the rest are new: the order of the old ones no longer holds
  def_.shape = &shape;
  out_.push_back(body_->CreateFixture(&def_));
}

void ShapeBuilder::Box(Vector2 center, Vector2 size) {
  b2PolygonShape box;
  // The half width must be positive, hence the absolute value for mirrored scales and the floor
  // for flat ones: size 2 at scale -3 gives 3, and size 0 gives 0.001.
  float hx = std::max(std::fabs(size.x * scale_.x) / 2, 0.001f);
  float hy = std::max(std::fabs(size.y * scale_.y) / 2, 0.001f);
  box.SetAsBox(hx, hy, Map(center), frame_.z);
  Add(box);
}

void ShapeBuilder::Circle(Vector2 center, float radius) {
  b2CircleShape circle;
  circle.m_p = Map(center);
  // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
  // gives 1.5.
  circle.m_radius = std::max(radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y)), 0.001f);
  Add(circle);
}

void ShapeBuilder::AddConvex(const std::vector<b2Vec2>& points) {
  // Box2D welds points closer than its slop; a sliver would come out as a
  // default box, so it is left out.
  float area2 = 0;
  // The sum is twice the signed area, so the limit below corresponds to an area of 0.000005.
  for (size_t i = 0; i < points.size(); ++i) area2 += b2Cross(points[i], points[(i + 1) % points.size()]);
  if (std::fabs(area2) < 1e-5f) return;
  b2PolygonShape poly;
  poly.Set(points.data(), static_cast<int32>(points.size()));
  Add(poly);
}

// Adds a convex outline whole if it has few enough corners, and cuts other outlines into
// triangles. Fewer than three points add nothing.
void ShapeBuilder::Polygon(const std::vector<Vector2>& outline, Vector2 offset) {
  std::vector<b2Vec2> pts;
  for (Vector2 p : outline) pts.push_back(Map(p + offset));
  if (pts.size() < 3) return;
  // Counter-clockwise, whatever the authored winding or a mirroring scale.
  float area2 = 0;
  // Twice the signed area, negative for a clockwise outline. The corner tests below take a left
  // turn as convex, so the winding has to be settled first.
  for (size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
  if (area2 < 0) std::reverse(pts.begin(), pts.end());

  auto convexAt = [&](const std::vector<b2Vec2>& p, size_t i) {
    const b2Vec2& a = p[(i + p.size() - 1) % p.size()];
    const b2Vec2& b = p[i];
    const b2Vec2& c = p[(i + 1) % p.size()];
    // A straight corner gives zero and counts as convex; otherwise an extra point in the middle of
    // a side would force a split.
    return b2Cross(b - a, c - b) >= 0;
  };
  bool convex = true;
  for (size_t i = 0; i < pts.size() && convex; ++i) convex = convexAt(pts, i);
  if (convex && pts.size() <= b2_maxPolygonVertices) return AddConvex(pts);

  // Ear clipping into triangles.
  auto inside = [](b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Strictly inside: a point on a side, or one that coincides with a corner, does not stop the
    // ear from being cut.
    return b2Cross(b - a, p - a) > 0 && b2Cross(c - b, p - b) > 0 && b2Cross(a - c, p - c) > 0;
  };
  std::vector<b2Vec2> rest = pts;
  // A bound on the passes only. Each successful pass removes one corner, so n corners need n - 3
  // of them, and a pass without an ear ends the loop anyway.
  int guard = static_cast<int>(rest.size() * rest.size());
  while (rest.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      size_t ia = (i + rest.size() - 1) % rest.size(), ic = (i + 1) % rest.size();
      if (!convexAt(rest, i)) continue;
      bool ear = true;
      for (size_t k = 0; k < rest.size() && ear; ++k)
        if (k != ia && k != i && k != ic && inside(rest[k], rest[ia], rest[i], rest[ic])) ear = false;
      if (!ear) continue;
      // An L with six corners loses three ears here and leaves a last triangle, four in all. A
      // straight corner passes as an ear too: AddConvex drops its flat triangle, and the erase
      // then removes the needless point.
      AddConvex({rest[ia], rest[i], rest[ic]});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: what is left is dropped
  }
  if (rest.size() == 3) AddConvex(rest);
}

// Joins each point to the next, so n points give at most n - 1 segments; the outline is closed
// only if the last point repeats the first.
void ShapeBuilder::Edges(const std::vector<Vector2>& points, Vector2 offset) {
  // Two-sided segments: ground is met from either side.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    b2Vec2 a = Map(points[i] + offset), b = Map(points[i + 1] + offset);
    // Box2D treats points this close as one, and a segment without length has no direction to push
    // along.
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
    b2EdgeShape edge;
    edge.SetTwoSided(a, b);
    Add(edge);
  }
}

// ---------------------------------------------------------------------------
// The world

PhysicsWorld::PhysicsWorld() = default;

// May follow an earlier Shutdown, or come for a world that was never initialised; Shutdown returns
// at once in both cases.
PhysicsWorld::~PhysicsWorld() { Shutdown(); }

void PhysicsWorld::Init(Scene& scene) {
  scene_ = &scene;
  LiveWorlds().push_back(this);
  world_ = std::make_unique<b2World>(ToB2(Physics2D::gravity()));
  // Box2D keeps only a plain pointer to the listener and the filter, so this object owns them for
  // as long as world_ is in use.
  listener_ = std::make_unique<Listener>(*this);
  filter_ = std::make_unique<Filter>();
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  auto& w = scene.Extension<PhysicsWorld>();
  // The extension may exist without having been set up; a null scene_ marks that state, and Find
  // and Shutdown go by it as well.
  if (!w.scene_) w.Init(scene);
  return w;
}

PhysicsWorld& PhysicsWorld::For(Scene& scene) { return Of(HomeOf(scene)); }

// Objects in the persistent scene are simulated in the active scene's world, so that they can meet
// what is in it. Every test of where a component belongs goes through here, so a change of the
// active scene changes the answer.
Scene& PhysicsWorld::HomeOf(Scene& scene) {
  if (scene.kind() != Scene::Kind::Persistent) return scene;
  Scene* active = SceneManager::GetActiveScene();
  if (!active) return scene;
  const PhysicsWorld* w = active->FindExtension<PhysicsWorld>();
  return w && w->dead_ ? scene : *active;  // an active scene on its way out takes nobody in
}

// Takes in the objects of the kept scene. Bodies and colliders already simulated in that scene's
// own world are sent off first; then the components that want physics and have no world are queued
// here.
void PhysicsWorld::Adopt(Scene& kept) {
  if (dead_) return;
  if (PhysicsWorld* own = Find(kept); own && own != this) own->MoveForeign();
  for (auto& go : kept.objects())
    for (auto& comp : go->components()) {
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get())) {
        // Shutdown clears world_ on what it lets go, and that is how a component left over from an
        // ended world is recognised here.
        if (rb->wanted_ && !rb->world_) MarkDirty(*rb);
      } else if (auto* c = dynamic_cast<Collider2D*>(comp.get())) {
        if (c->wanted_ && !c->world_) MarkDirty(*c);
      }
    }
}

// Unlike Of it creates nothing, and it hides worlds that are not set up yet or have already ended.
PhysicsWorld* PhysicsWorld::Find(Scene& scene) {
  PhysicsWorld* w = scene.FindExtension<PhysicsWorld>();
  return w && w->scene_ && !w->dead_ ? w : nullptr;
}

const std::vector<PhysicsWorld*>& PhysicsWorld::All() { return LiveWorlds(); }

void PhysicsWorld::Shutdown() {
  if (dead_ || !scene_) return;
  // Set before anything is taken apart, so that hooks called from here on return early and queue
  // nothing in a dying world.
  dead_ = true;
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Drops the pointers without destroying the fixtures one by one; they all go with world_ at the
  // end.
  auto forget = [](Collider2D& c) {
    c.world_ = nullptr;
    c.body_ = nullptr;
    c.rigidbody_ = nullptr;
    c.fixtures_.clear();
    c.staticIndex_ = -1;
    c.dirty_ = false;
  };
  // A transform may still show an interpolated pose, so the real one is written first. Pose and
  // velocity must be read before body_ is cleared; CreateBody picks them up again in the next
  // world.
  for (Rigidbody2D* rb : bodies_) {
    // A kept body carries on in the next world as it was.
    if (rb->drawnPose_) WriteTransform(*rb, rb->body_->GetPosition(), rb->body_->GetAngle());
    KeepMotion(*rb);
    for (Collider2D* c : rb->colliders_) forget(*c);
    rb->colliders_.clear();
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->index_ = -1;
  }
  for (StaticSlot& s : statics_) forget(*s.collider);
  // Queued components may be in neither list above, having no body yet, so their flags are cleared
  // here. A dirty_ left set would keep them from being queued in the next world.
  for (auto& r : dirtyBodies_)
    if (r) r->world_ = nullptr, r->dirty_ = false;
  for (auto& r : dirtyColliders_)
    if (r) forget(*r);
  bodies_.clear();
  statics_.clear();
  dirtyBodies_.clear();
  dirtyColliders_.clear();
  deferred_.clear();
  events_.clear();
  manual_.clear();
  entered_.clear();
  stays_.clear();
  // Last, since the loops above still read poses and velocities from its bodies.
  world_.reset();
}

// ---- component hooks ----

template <typename T>
void PhysicsWorld::Queue(T& item, std::vector<Ref<T>>& list) {
  if (dead_) return;
  // Set even if the item is queued already, while dirty_ keeps it from being listed twice. The
  // list holds references, so a component destroyed while waiting is passed over.
  item.world_ = this;
  if (item.dirty_) return;
  item.dirty_ = true;
  list.emplace_back(&item);
}

void PhysicsWorld::MarkDirty(Rigidbody2D& rb) { Queue(rb, dirtyBodies_); }
void PhysicsWorld::MarkDirty(Collider2D& c) { Queue(c, dirtyColliders_); }

void PhysicsWorld::BodyWanted(Rigidbody2D& rb, bool wanted) {
  if (dead_) return;
  rb.wanted_ = wanted;
  MarkDirty(rb);
  // Leaving is carried out at once, so the exits go out now.
  if (!wanted) Settle();
}

void PhysicsWorld::ColliderWanted(Collider2D& c, bool wanted) {
  if (dead_) return;
  c.wanted_ = wanted;
  MarkDirty(c);
  if (!wanted) Settle();
}

void PhysicsWorld::ColliderShapeChanged(Collider2D& c) {
  if (dead_) return;
  // No Settle here, so several changes in a row cost one rebuild.
  c.shapeDirty_ = true;
  MarkDirty(c);
}

// Runs the call at once when the world is unlocked; otherwise ApplyPending runs it after the lock
// is gone, behind the queued bodies and colliders.
void PhysicsWorld::Defer(std::function<void()> fn) {
  if (dead_) return;
  if (locked_) {
    deferred_.push_back(std::move(fn));
    return;
  }
  fn();
  Settle();
}

// Alternates between the two because each feeds the other: applying changes can raise exits, and
// their handlers can queue more changes. Handlers that keep undoing each other stop after
// kSettleRounds, and what is left waits for the next Settle.
void PhysicsWorld::Settle() {
  if (locked_ || dead_) return;
  for (int round = 0; round < kSettleRounds; ++round) {
    ApplyPending();
    if (events_.empty()) return;
    Dispatch();
    // A handler may have shut this world down, and then its lists and the Box2D world are gone.
    if (dead_) return;
  }
}

void PhysicsWorld::ApplyPending() {
  for (int round = 0; round < kSettleRounds; ++round) {
    if (dirtyBodies_.empty() && dirtyColliders_.empty() && deferred_.empty()) return;
    // Taken out before the loop, because reconciling may queue more into the member list. Bodies
    // go first so that colliders find theirs, and colliders queued by a body's removal are still
    // handled in this same round.
    auto bodies = std::move(dirtyBodies_);
    dirtyBodies_.clear();
    for (auto& r : bodies)
      if (r) {
        // Cleared before the work, so that the component can be queued again by what the work sets
        // off.
        r->dirty_ = false;
        ReconcileBody(*r);
      }
    auto colliders = std::move(dirtyColliders_);
    dirtyColliders_.clear();
    for (auto& r : colliders)
      if (r) {
        r->dirty_ = false;
        ReconcileCollider(*r);
      }
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();
  }
}

bool PhysicsWorld::ShouldExist(const Component& c, bool wanted) const {
  const GameObject* go = c.gameObject();
  // Wanted alone is not enough: the object must also be usable and its scene must call this world
  // home. All creating and removing is decided by this test.
  return wanted && c.IsAlive() && Usable(go) && go->scene() && &HomeOf(*go->scene()) == scene_;
}

// A component whose object now lives in another scene goes to that scene's world.
bool PhysicsWorld::Foreign(Component& c) {
  // A component without a scene is not foreign. It has no other world to go to, so the ordinary
  // path removes it here.
  Scene* s = c.IsAlive() && c.gameObject() ? c.gameObject()->scene() : nullptr;
  return s && &HomeOf(*s) != scene_;
}

// The pending fields hold degrees per second while Box2D uses radians; CreateBody converts back.
void PhysicsWorld::KeepMotion(Rigidbody2D& rb) {
  rb.pendingVelocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.pendingAngular_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
}

void PhysicsWorld::ReconcileBody(Rigidbody2D& rb) {
  if (Foreign(rb)) {
    // A copy, because DestroyBody empties the body's own list, and the colliders have to be sent
    // on below. DestroyBody also zeroes the pending motion, hence the two locals.
    auto colliders = rb.colliders_;
    if (rb.body_) {
      KeepMotion(rb);
      Vector2 velocity = rb.pendingVelocity_;
      float spin = rb.pendingAngular_;
      DestroyBody(rb);
      rb.pendingVelocity_ = velocity;  // it moves on in the other world
      rb.pendingAngular_ = spin;
    }
    rb.world_ = nullptr;
    PhysicsWorld& other = For(*rb.gameObject()->scene());
    other.MarkDirty(rb);
    // DestroyBody has already queued these here, so the call only changes world_. They reach the
    // other world when this one works off its queue and finds them foreign.
    for (Collider2D* c : colliders) other.MarkDirty(*c);
    return;
  }
  // If the wish and the present state agree, nothing is rebuilt. world_ is cleared only when no
  // body is left, which frees the component for another world.
  bool want = ShouldExist(rb, rb.wanted_);
  if (want && !rb.body_) CreateBody(rb);
  if (!want && rb.body_) DestroyBody(rb);
  if (!want && !rb.body_) rb.world_ = nullptr;
}

// Searches from the collider's own object upwards and passes over bodies that are switched off, so
// a collider under a disabled body joins the next one above, or becomes static.
Rigidbody2D* PhysicsWorld::NearestBody(Collider2D& c) {
  for (Transform* t = c.transform(); t; t = t->parent()) {
    for (auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (!rb || !ShouldExist(*rb, rb->wanted_)) continue;
      // The collider may come up before its body does, so the body is made on demand. CreateBody
      // queues this collider again, and that later look finds it attached and leaves it alone.
      if (!rb->body_) CreateBody(*rb);
      return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::ReconcileCollider(Collider2D& c) {
  if (Foreign(c)) {
    if (c.body_) Detach(c);
    c.world_ = nullptr;
    For(*c.gameObject()->scene()).MarkDirty(c);
    return;
  }
  bool want = ShouldExist(c, c.wanted_);
  Rigidbody2D* target = want ? NearestBody(c) : nullptr;
  bool attached = c.body_ != nullptr;
  // A fixture cannot change bodies in Box2D, so a new owner means detaching and building afresh.
  if (attached && (!want || target != c.rigidbody_)) {
    Detach(c);
    attached = false;
  }
  if (want && !attached) {
    Attach(c, target);
  } else if (want && c.shapeDirty_) {
    // Same body, new shape: the fixtures are reshaped where possible, and the mass follows because
    // it depends on the shapes.
    BuildFixtures(c);
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
    WakeAround(c);
  }
  if (!want) c.world_ = nullptr;
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  Vector3 p = t->position();
  b2BodyDef def;
  def.type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
  def.position = {p.x, p.y};
  def.angle = AngleRadians(t);
  def.fixedRotation = rb.freezeRotation();
  def.gravityScale = rb.gravityScale_;
  def.linearVelocity = ToB2(rb.pendingVelocity_);
  def.angularVelocity = rb.pendingAngular_ * Mathf::Deg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  rb.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  // Records the transform as already seen; otherwise the next PullBody would take the starting
  // pose for a move from outside.
  rb.seenVersion_ = ChainVersion(t);
  // Previous and current pose start equal, so interpolation does not draw the body sliding in from
  // elsewhere.
  rb.previousPosition_ = rb.writtenPosition_ = {p.x, p.y};
  rb.previousAngle_ = rb.writtenAngle_ = def.angle;
  rb.drawnPose_ = false;
  ApplyMass(rb);
  // Colliders below that belong to this body now come over to it.
  for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->wanted_) MarkDirty(*c);
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
  auto colliders = rb.colliders_;
  for (Collider2D* c : colliders) {
    // Must come before rigidbody_ is cleared: destroying a fixture ends its contacts, and the
    // listener reads the body from the collider when it records the exits.
    DestroyFixtures(*c);
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    MarkDirty(*c);  // it may move to another body or become static
  }
  rb.colliders_.clear();
  b2Body* body = rb.body_;
  rb.pendingVelocity_ = {};
  rb.pendingAngular_ = 0;
  rb.force_ = {};
  rb.torque_ = 0;
  rb.body_ = nullptr;
  // The last body fills the gap. If rb is itself the last, these lines write to rb, which is why
  // its index becomes -1 only afterwards.
  bodies_[static_cast<size_t>(rb.index_)] = bodies_.back();
  bodies_[static_cast<size_t>(rb.index_)]->index_ = rb.index_;
  bodies_.pop_back();
  rb.index_ = -1;
  world_->DestroyBody(body);
}

void PhysicsWorld::Attach(Collider2D& c, Rigidbody2D* rb) {
  c.world_ = this;
  c.rigidbody_ = rb;
  if (rb) {
    c.body_ = rb->body_;
    rb->colliders_.push_back(&c);
  } else {
    // Without a rigidbody the collider gets a static body of its own, placed at its world pose,
    // and a slot in statics_ through which Step notices moves.
    Transform* t = c.transform();
    Vector3 p = t->position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {p.x, p.y};
    def.angle = AngleRadians(t);
    c.body_ = world_->CreateBody(&def);
    c.staticIndex_ = static_cast<int>(statics_.size());
    statics_.push_back({t, 0, &c, 0});
  }
  BuildFixtures(c);
  // Version and layer are known only after BuildFixtures has stored them, so the slot is completed
  // here; left at zero it would be checked again at the next step.
  if (!rb) {
    StaticSlot& slot = statics_[static_cast<size_t>(c.staticIndex_)];
    slot.version = c.seenVersion_;
    slot.layer = c.filterLayer_;
  }
  if (rb) ApplyMass(*rb);
  WakeAround(c);
}

void PhysicsWorld::Detach(Collider2D& c) {
  // First, while rigidbody_ is still set, so that the exits name the body the collider belonged
  // to.
  DestroyFixtures(c);
  if (Rigidbody2D* rb = c.rigidbody_) {
    auto& list = rb->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (rb->body_) ApplyMass(*rb);
  } else if (c.body_) {
    RemoveStatic(c);
    world_->DestroyBody(c.body_);
  }
  c.body_ = nullptr;
  c.rigidbody_ = nullptr;
}

void PhysicsWorld::RemoveStatic(Collider2D& c) {
  size_t i = static_cast<size_t>(c.staticIndex_);
  if (c.staticIndex_ < 0 || i >= statics_.size()) return;
  statics_[i] = statics_.back();
  // As with the bodies, the last slot fills the gap, and c's own index is cleared last in case c
  // was that slot.
  statics_[i].collider->staticIndex_ = c.staticIndex_;
  statics_.pop_back();
  c.staticIndex_ = -1;
}

void PhysicsWorld::PlaceFrame(const Collider2D& c, Vector3& frame, Vector2& scale) const {
  const Transform* ct = c.transform();
  scale = SignedScale(ct);
  frame = {0, 0, 0};
  // The frame stays zero here, because the body already stands at the collider's own pose; only
  // the scale matters.
  if (!c.rigidbody_ || c.rigidbody_->transform() == ct) return;
  const Transform* bt = c.rigidbody_->transform();
  float bodyAngle = AngleRadians(bt);
  Vector3 d = ct->position() - bt->position();
  // Turned back into the body's axes: for a body at (5, 0) turned by 90 degrees and a collider at
  // (5, 2), the difference (0, 2) becomes (2, 0).
  b2Vec2 rel = Rotate({d.x, d.y}, -bodyAngle);
  frame = {rel.x, rel.y, AngleRadians(ct) - bodyAngle};
}

// Builds the collider's shape, reshaping the fixtures it has where it can;
// a trigger that became solid, or the reverse, starts afresh.
void PhysicsWorld::BuildFixtures(Collider2D& c) {
  if (!c.fixtures_.empty() && c.fixtures_.front()->IsSensor() != c.isTrigger_) DestroyFixtures(c);
  std::vector<b2Fixture*>& old = scratchFixtures_;
  // Swaps with an empty scratch list, so that no list is allocated for each rebuild. The scratch
  // list must be empty again on leaving, which the clear below sees to.
  old.swap(c.fixtures_);
  c.fixtures_.clear();
  b2FixtureDef def;
  def.density = 1;  // the body's mass is set from its authored field afterwards
  def.friction = c.friction_;
  def.restitution = 0;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  Vector3 frame;
  Vector2 scale;
  PlaceFrame(c, frame, scale);
  ShapeBuilder builder(c.body_, def, frame, scale, c.fixtures_, old);
  c.BuildShape(builder);
  // Old fixtures the new shape had no use for; destroying them ends their contacts.
  for (size_t i = builder.reused_; i < old.size(); ++i) c.body_->DestroyFixture(old[i]);
  // Box2D sees a shape changed in place once its proxies are moved.
  if (builder.reused_ > 0) c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
  old.clear();
  // What the shape was built from. CheckCollider compares against it to avoid a rebuild when the
  // collider moved along with its body.
  c.builtFrame_ = frame;
  c.builtScale_ = scale;
  c.filterLayer_ = c.gameObject()->layer;
  c.shapeDirty_ = false;
  c.seenVersion_ = ChainVersion(c.transform());
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  // Box2D knows nothing of the manual pairs, so their exits are recorded here, while the collider
  // still has its body.
  DropManualPairs(c);
  for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);  // Box2D reports the ends of touching contacts
  c.fixtures_.clear();
}

// Sleeping bodies do not look at their contacts; a new shape wakes whatever
// it overlaps so that the enters come at the next step.
void PhysicsWorld::WakeAround(const Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) {
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
    b2AABB box = f->GetAABB(0);
    // Goes by bounding boxes alone, so a near neighbour may be woken without touching. Returning
    // true keeps the query going.
    QueryProxies(box, LayerMask::kEverything, [](b2Fixture* g, int) {
      if (g->GetBody()->GetType() != b2_staticBody) g->GetBody()->SetAwake(true);
      return true;
    });
  }
}

// Box2D derives the mass from area and density; this scales it to the authored mass with the same
// spread. If the shapes give mass 4 and inertia 2, an authored mass of 1 makes the inertia 0.5.
// Needed again after each change of the body's fixtures.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float mass = std::max(rb.mass_, 1e-4f);
  if (md.mass > 0) {
    md.I *= mass / md.mass;
  } else {
    // Nothing with an area is attached, for example edges only, so there is no inertia to scale:
    // the body can be pushed but torque does not turn it.
    md.center = {0, 0};
    md.I = 0;
  }
  md.mass = mass;
  body->SetMassData(&md);
}

// ---- transforms ----

bool PhysicsWorld::PullBody(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  uint64_t v = ChainVersion(t);
  // WriteTransform stores the version after its own writes, so a difference here comes from
  // elsewhere, a moved parent included.
  if (v == rb.seenVersion_) return false;
  // Someone moved the object: the body goes where it was put.
  rb.seenVersion_ = v;
  Vector3 p = t->position();
  float angle = AngleRadians(t);
  rb.body_->SetTransform({p.x, p.y}, angle);
  rb.body_->SetAwake(true);
  // The previous pose jumps along, so that interpolation does not sweep across the gap.
  rb.previousPosition_ = rb.writtenPosition_ = {p.x, p.y};
  rb.previousAngle_ = rb.writtenAngle_ = angle;
  rb.drawnPose_ = false;
  rb.collidersMoved_ = true;  // a scale may have changed too: the next step looks
  return true;
}

// Moves the body and the transform together. Going through WriteTransform keeps PullBody from
// taking the change for an outside move.
void PhysicsWorld::Teleport(Rigidbody2D& rb, b2Vec2 position, float angle) {
  rb.body_->SetTransform(position, angle);
  rb.body_->SetAwake(true);
  rb.previousPosition_ = FromB2(position);
  rb.previousAngle_ = angle;
  rb.drawnPose_ = false;
  WriteTransform(rb, position, angle);
}

void PhysicsWorld::CheckCollider(Collider2D& c) {
  uint64_t v = ChainVersion(c.transform());
  if (v == c.seenVersion_ && !c.shapeDirty_) return;
  c.seenVersion_ = v;
  if (!c.rigidbody_) {
    Transform* t = c.transform();
    Vector3 p = t->position();
    float angle = AngleRadians(t);
    const b2Transform& xf = c.body_->GetTransform();
    // The angle gets a tolerance because Box2D stores sine and cosine, and the way back through
    // them is not exact.
    if (xf.p.x != p.x || xf.p.y != p.y || std::fabs(xf.q.GetAngle() - angle) > 1e-6f) {
      c.body_->SetTransform({p.x, p.y}, angle);
      WakeAround(c);
    }
  }
  Vector3 frame;
  Vector2 scale;
  PlaceFrame(c, frame, scale);
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f; };
  // A parent's move changes the version of a child collider but not its place relative to the
  // body; then the fixtures stay as they are.
  bool same = near(frame.x, c.builtFrame_.x) && near(frame.y, c.builtFrame_.y) && near(frame.z, c.builtFrame_.z) &&
              near(scale.x, c.builtScale_.x) && near(scale.y, c.builtScale_.y);
  if (same && !c.shapeDirty_) return;
  BuildFixtures(c);
  if (c.rigidbody_) ApplyMass(*c.rigidbody_);
  WakeAround(c);
}

void PhysicsWorld::WriteTransform(Rigidbody2D& rb, b2Vec2 pos, float angle) {
  Transform* t = rb.transform();
  // Unchanged parts are not written, since a write could change the version and make everything
  // below the transform look moved.
  if (pos.x != rb.writtenPosition_.x || pos.y != rb.writtenPosition_.y) {
    if (t->parent()) {
      t->SetPosition({pos.x, pos.y, t->position().z});
    } else {
      t->SetLocalPosition({pos.x, pos.y, t->localPosition().z});
    }
    rb.writtenPosition_ = FromB2(pos);
  }
  if (angle != rb.writtenAngle_) {
    t->SetRotation(Quaternion::Euler(0, 0, angle * Mathf::Rad2Deg));
    rb.writtenAngle_ = angle;
  }
  // Taken after the writes, so that PullBody sees only what others change later.
  rb.seenVersion_ = ChainVersion(t);
}

// Objects moved to another scene (kept across loads) move to its world.
void PhysicsWorld::MoveForeign() {
  // Collected first, because reconciling removes entries from the lists being walked.
  std::vector<Rigidbody2D*> bodies;
  for (Rigidbody2D* rb : bodies_)
    if (Foreign(*rb)) bodies.push_back(rb);
  std::vector<Collider2D*> statics;
  for (StaticSlot& s : statics_)
    if (Foreign(*s.collider)) statics.push_back(s.collider);
  for (Rigidbody2D* rb : bodies) ReconcileBody(*rb);
  for (Collider2D* c : statics) ReconcileCollider(*c);
}

void PhysicsWorld::Forget(Rigidbody2D& rb) {
  // Done at once instead of through the queue; the exits it raises stay in events_ until the next
  // Settle.
  if (rb.body_) DestroyBody(rb);
  rb.world_ = nullptr;
}

void PhysicsWorld::Forget(Collider2D& c) {
  if (c.body_) Detach(c);
  c.world_ = nullptr;
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
  if (dead_) return;
  // Whatever was queued since the last step must exist in Box2D before the solver runs.
  Settle();
  if (scene_->objects().size() != objectCount_) {
    objectCount_ = scene_->objects().size();
    MoveForeign();
  }
  bool kinematic = false;
  for (Rigidbody2D* rb : bodies_) {
    // A collider on the body's own object changes only with that object's
    // transform; one on a child may move on its own.
    bool moved = PullBody(*rb) || rb->collidersMoved_;
    // Cleared after the test because PullBody sets it too. It also carries over a move that
    // Interpolate or RestorePhysicsPoses pulled in between steps, when colliders are not checked.
    rb->collidersMoved_ = false;
    for (Collider2D* c : rb->colliders_) {
      if (moved || c->shapeDirty_ || c->transform() != rb->transform()) CheckCollider(*c);
      if (c->gameObject()->layer != c->filterLayer_) Refilter(*c);
    }
    b2Body* body = rb->body_;
    // The start of the span Interpolate draws over; it has to be read before the solver moves the
    // body.
    rb->previousPosition_ = FromB2(body->GetPosition());
    rb->previousAngle_ = body->GetAngle();
    if (body->GetType() == b2_staticBody) continue;
    kinematic = kinematic || body->GetType() == b2_kinematicBody;
    // Forces are gathered in force_ between steps, act for one step and are then zeroed. Applying
    // them wakes the body.
    if (rb->force_.x != 0 || rb->force_.y != 0) body->ApplyForceToCenter(ToB2(rb->force_), true);
    if (rb->torque_ != 0) body->ApplyTorque(rb->torque_, true);
    rb->force_ = {};
    rb->torque_ = 0;
    // A fixed rotation still turns by a spin written to the body.
    if (rb->freezeRotation() && body->GetAngularVelocity() != 0) body->SetAngularVelocity(0);
    if (rb->constraints_ & RigidbodyConstraints2D::FreezePosition) {
      b2Vec2 v = body->GetLinearVelocity();
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      body->SetLinearVelocity(v);
      // The solver may still push the body out of an overlap, so the place is remembered and
      // restored after the step.
      rb->lockedPosition_ = FromB2(body->GetPosition());
    }
    // A body that falls asleep during the step has still moved in it, so its pose must be written
    // once more.
    rb->awakeBeforeStep_ = body->IsAwake();
  }
  for (StaticSlot& s : statics_) {
    if (s.transform->gameObject()->layer != s.layer) Refilter(*s.collider);
    if (ChainVersion(s.transform) == s.version) continue;
    CheckCollider(*s.collider);
    s.version = s.collider->seenVersion_;
  }

  // The contact callbacks come from inside this call, and nothing may add or remove bodies until
  // the poses are written back.
  locked_ = true;
  world_->Step(dt, kVelocityIterations, kPositionIterations);

  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() == b2_staticBody) continue;
    if (int freeze = rb->constraints_ & RigidbodyConstraints2D::FreezePosition) {
      b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
      // Undoes the push on a frozen axis only: locked at x = 3 and pushed to 3.02, the body
      // returns to 3 with no speed in x, while y keeps the solver's result.
      if (freeze & RigidbodyConstraints2D::FreezePositionX) p.x = rb->lockedPosition_.x, v.x = 0;
      if (freeze & RigidbodyConstraints2D::FreezePositionY) p.y = rb->lockedPosition_.y, v.y = 0;
      if (p.x != body->GetPosition().x || p.y != body->GetPosition().y) body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    if (rb->awakeBeforeStep_ || body->IsAwake()) {
      WriteTransform(*rb, body->GetPosition(), body->GetAngle());
      // Nothing else moved them since they were checked before the step.
      for (Collider2D* c : rb->colliders_)
        c->seenVersion_ = c->transform() == rb->transform() ? rb->seenVersion_ : ChainVersion(c->transform());
    }
  }
  // The second condition matters when the last kinematic body is gone or has changed its type:
  // pairs still listed need one more look to get their exits.
  if (kinematic || !manual_.empty()) UpdateManualPairs();
  // Counted before Settle, so that a pair entered now gets since equal to steps_. Entered in step
  // 7, it hears of its first stay in step 8.
  ++steps_;
  locked_ = false;
  Settle();
  if (!stays_.empty() && !dead_) DispatchStays();
}

void PhysicsWorld::Interpolate(float alpha) {
  if (dead_) return;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->interpolation_ != RigidbodyInterpolation2D::Interpolate) continue;
    b2Body* body = rb->body_;
    // If the object was moved after the step, that pose stands and nothing is drawn over it.
    if (body->GetType() == b2_staticBody || PullBody(*rb)) continue;
    b2Vec2 cur = body->GetPosition();
    b2Vec2 prev = ToB2(rb->previousPosition_);
    // Alpha 0 is the pose before the last step and 1 the pose after it: from 2 to 4 with alpha
    // 0.25 gives 2.5.
    b2Vec2 pos = prev + alpha * (cur - prev);
    float angle = rb->previousAngle_ + alpha * (body->GetAngle() - rb->previousAngle_);
    WriteTransform(*rb, pos, angle);
    // Marks a transform that is ahead of or behind its body, so that RestorePhysicsPoses or
    // Shutdown puts the real pose back.
    rb->drawnPose_ = true;
  }
}

void PhysicsWorld::RestorePhysicsPoses() {
  if (dead_) return;
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->drawnPose_) continue;
    rb->drawnPose_ = false;
    // A move made while the drawn pose was showing is kept and goes to the body; only an untouched
    // transform is set back.
    if (!PullBody(*rb)) WriteTransform(*rb, rb->body_->GetPosition(), rb->body_->GetAngle());
  }
}

// ---- trigger pairs without a dynamic side ----

// Box2D pairs two bodies only when one of them is dynamic; a kinematic body
// still meets static and kinematic triggers, so those pairs are found here.
void PhysicsWorld::UpdateManualPairs() {
  std::vector<ManualPair> found;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() != b2_kinematicBody) continue;
    for (Collider2D* c : rb->colliders_) {
      for (b2Fixture* f : c->fixtures_) {
        QueryProxies(f->GetAABB(0), LayerMask::kEverything, [&](b2Fixture* g, int child) {
          b2Body* other = g->GetBody();
          if (other == body || other->GetType() == b2_dynamicBody) return true;
          // Two solid shapes without a dynamic side have nothing to report: only triggers are
          // handled here.
          if (!f->IsSensor() && !g->IsSensor()) return true;
          Collider2D* d = ColliderOf(g);
          // Two kinematic bodies find each other from both sides. Only the search from the lower
          // id counts: with ids 4 and 9 the pair is always (4, 9).
          if (other->GetType() == b2_kinematicBody && d->GetInstanceID() < c->GetInstanceID()) return true;
          if (!Physics2D::LayersCollide(c->gameObject()->layer, d->gameObject()->layer)) return true;
          // The query compares boxes only; this tests the shapes themselves.
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), child, body->GetTransform(), other->GetTransform()))
            return true;
          ManualPair p{c, d, c->GetInstanceID(), d->GetInstanceID()};
          // A collider may have several fixtures, which would otherwise list the same pair more
          // than once.
          if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
          return true;
        });
      }
    }
  }
  if (found.empty() && manual_.empty()) return;
  // The binary searches below need both lists sorted; manual_ is, being the sorted list of an
  // earlier step. With (1, 5) and (2, 6) before and (2, 6) and (3, 7) now, (3, 7) enters and (1,
  // 5) exits.
  std::sort(found.begin(), found.end());
  for (const ManualPair& p : found)
    if (!std::binary_search(manual_.begin(), manual_.end(), p))
      events_.push_back({Event::TriggerEnter, p.a, p.b, p.a->rigidbody_, p.b->rigidbody_, p.idA, p.idB, {}});
  for (const ManualPair& p : manual_)
    if (!std::binary_search(found.begin(), found.end(), p))
      events_.push_back({Event::TriggerExit, p.a, p.b, p.a->rigidbody_, p.b->rigidbody_, p.idA, p.idB, {}});
  manual_ = std::move(found);
}

void PhysicsWorld::DropManualPairs(const Collider2D& c) {
  if (manual_.empty()) return;
  int id = c.GetInstanceID();
  auto gone = [&](const ManualPair& p) { return p.idA == id || p.idB == id; };
  for (const ManualPair& p : manual_)
    if (gone(p)) events_.push_back({Event::TriggerExit, p.a, p.b, p.a->rigidbody_, p.b->rigidbody_, p.idA, p.idB, {}});
  // remove_if keeps the order of the rest, so manual_ stays sorted for the next comparison.
  manual_.erase(std::remove_if(manual_.begin(), manual_.end(), gone), manual_.end());
}

// ---- dispatch ----

void PhysicsWorld::Dispatch() {
  // Handlers may switch components on and off; with the lock set, those changes are queued and
  // carried out by Settle after the loop.
  locked_ = true;
  auto events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    if (dead_) break;
    Deliver(e, true);
    Deliver(e, false);
  }
  locked_ = false;
}

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
  const Ref<Collider2D>& self = sideA ? e.a : e.b;
  const Ref<Collider2D>& other = sideA ? e.b : e.a;
  const Ref<Rigidbody2D>& selfBody = sideA ? e.bodyA : e.bodyB;
  // Each side has its own key, so one side can be entered while the other side's enter was
  // dropped.
  uint64_t key = sideA ? PairKey(e.idA, e.idB) : PairKey(e.idB, e.idA);
  if (e.enter()) {
    // An enter whose objects went away earlier in this dispatch is dropped.
    if (!self || !other || !self->wanted_ || !other->wanted_) return;
    if (!Usable(self->gameObject()) || !Usable(other->gameObject())) return;
    // A pair of colliders can touch with several fixtures; only the first enter gets through.
    if (!entered_.try_emplace(key, kNotListening).second) return;
  } else {
    // An exit goes out only to a side that had its enter, so one whose enter was dropped hears
    // nothing now either. The stay entry goes even if a collider no longer exists.
    if (!RemoveStay(key) || !self || !other) return;
  }

  // The collider's object hears first, then the body's object if that is a different one.
  GameObject* owners[2] = {self->gameObject(), nullptr};
  if (selfBody && selfBody->gameObject() != owners[0]) owners[1] = selfBody->gameObject();
  Collision2D collision;
  if (!e.trigger()) {
    collision.collider = other.get();
    collision.otherCollider = self.get();
    collision.rigidbody = sideA ? e.bodyB.get() : e.bodyA.get();
    collision.otherRigidbody = selfBody.get();
    // Always the other's velocity as seen from the receiver: if b moves at -3 relative to a, a is
    // told -3 and b is told 3.
    collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
  }
  std::vector<Ref<Behaviour>>& receivers = receivers_;  // the dispatch never nests within a world
  size_t stay = kNotListening;
  for (GameObject* go : owners) {
    if (!go || !Usable(go)) continue;
    // A list taken beforehand, because a handler may add or remove components while the calls go
    // out.
    receivers.clear();
    for (auto& comp : go->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers.emplace_back(b);
    if (e.enter())
      for (auto& r : receivers) {
        if (!r->HandlesStay(e.trigger())) continue;
        // The entry is made for the first behaviour that wants stays; without one the pair stays
        // marked as kNotListening.
        if (stay == kNotListening) stay = AddStay(key, e, sideA);
        stays_[stay].receivers.push_back(r);
      }
    Ref<GameObject> alive(go);
    for (auto& r : receivers) {
      // Checked before each call, since the previous handler may have destroyed or switched off
      // this object, or destroyed the other collider.
      if (!alive || !Usable(go) || !other) break;
      if (!r || r->gameObject() != go) continue;
      switch (e.kind) {
        case Event::TriggerEnter: r->OnTriggerEnter2D(*other); break;
        case Event::TriggerExit: r->OnTriggerExit2D(*other); break;
        case Event::CollisionEnter: r->OnCollisionEnter2D(collision); break;
        case Event::CollisionExit: r->OnCollisionExit2D(collision); break;
      }
    }
  }
}

size_t PhysicsWorld::AddStay(uint64_t key, const Event& e, bool sideA) {
  // The size before the push is the slot the new entry will have.
  entered_[key] = static_cast<uint32_t>(stays_.size());
  stays_.push_back({key, sideA ? e.a : e.b, sideA ? e.b : e.a, sideA ? e.bodyA : e.bodyB, sideA ? e.bodyB : e.bodyA,
                    e.trigger(), steps_, {}});
  return stays_.size() - 1;
}

// Tells whether the pair was entered at all. An entered pair without listeners has no slot in
// stays_ to free.
bool PhysicsWorld::RemoveStay(uint64_t key) {
  auto it = entered_.find(key);
  if (it == entered_.end()) return false;
  uint32_t slot = it->second;
  entered_.erase(it);
  if (slot != kNotListening) DropStay(slot);
  return true;
}

// Takes a pair off the stay list (swapping the last one in): it stays entered.
void PhysicsWorld::DropStay(size_t slot) {
  // With four entries, dropping slot 1 moves slot 3 there and corrects its number in entered_. The
  // dropped pair's own record is the caller's business, before this call.
  if (slot + 1 != stays_.size()) {
    stays_[slot] = std::move(stays_.back());
    entered_[stays_[slot].key] = static_cast<uint32_t>(slot);
  }
  stays_.pop_back();
}

void PhysicsWorld::StopListening(size_t slot) {
  // Before DropStay, which puts another pair's key into this slot.
  entered_[stays_[slot].key] = kNotListening;
  DropStay(slot);
}

// Each pair entered at an earlier step hears of its stay; what a handler
// changes waits, as in the dispatch, and the exits it causes go out after.
void PhysicsWorld::DispatchStays() {
  locked_ = true;
  for (size_t i = 0; i < stays_.size() && !dead_;) {
    // Pairs entered in this very step have just had their enter and are passed over until the next
    // one.
    if (stays_[i].since != steps_) Stayed(stays_[i]);
    if (dead_) return;
    if (stays_[i].receivers.empty()) {
      StopListening(i);  // the last one moved in is looked at next
    } else {
      ++i;
    }
  }
  locked_ = false;
  Settle();
}

void PhysicsWorld::Stayed(Stay& s) {
  Collider2D* self = s.self.get();
  Collider2D* other = s.other.get();
  if (!self || !other || !self->wanted_ || !other->wanted_) return;
  Collision2D collision;
  if (!s.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = s.otherBody.get();
    collision.otherRigidbody = s.selfBody.get();
    // Measured now, not at the enter. A collider without a body counts as standing still.
    b2Vec2 v = other->body_ ? other->body_->GetLinearVelocity() : b2Vec2_zero;
    if (self->body_) v -= self->body_->GetLinearVelocity();
    collision.relativeVelocity = FromB2(v);
  }
  // A handler may end this pair or others; the list stays put until the step is over.
  for (size_t k = 0; k < s.receivers.size();) {
    Behaviour* r = s.receivers[k].get();
    // A receiver that cannot be called now keeps its place, as its object may be active again at a
    // later step.
    if (!r || !Usable(r->gameObject()) || !s.other || !s.other->wanted_) {
      ++k;
      continue;
    }
    if (s.trigger) {
      r->OnTriggerStay2D(*other);
    } else {
      r->OnCollisionStay2D(collision);
    }
    // Shutdown has cleared stays_, so s itself is gone and must not be touched.
    if (dead_) return;
    // Fetched again, because the handler may have destroyed its own behaviour.
    r = s.receivers[k].get();
    if (!r || r->HandlesStay(s.trigger)) {
      ++k;
    } else {
      // k stays where it is, so the receiver moved in from the end has its turn next.
      s.receivers[k] = std::move(s.receivers.back());
      s.receivers.pop_back();
    }
  }
}

// ---- queries ----

void PhysicsWorld::Refilter(int layerA, int layerB) {
  auto refilter = [&](Collider2D& c) {
    int l = c.gameObject()->layer;
    if (l == layerA || l == layerB) Refilter(c);
  };
  for (Rigidbody2D* rb : bodies_)
    for (Collider2D* c : rb->colliders_) refilter(*c);
  for (StaticSlot& s : statics_) refilter(*s.collider);
}

// Box2D asks the filter again at the next step: pairs now kept apart end
// there, and pairs now allowed are made.
void PhysicsWorld::Refilter(Collider2D& c) {
  c.filterLayer_ = c.gameObject()->layer;
  // Kept in step with the collider; otherwise Step would find the layers different and filter
  // again every time.
  if (c.staticIndex_ >= 0) statics_[static_cast<size_t>(c.staticIndex_)].layer = c.filterLayer_;
  for (b2Fixture* f : c.fixtures_) {
    f->Refilter();
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
  }
  WakeAround(c);
}

bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
  if (a.fixtures_.empty() || b.fixtures_.empty()) return false;
  for (b2ContactEdge* e = a.body_->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    // Box2D keeps a contact as soon as the bounding boxes overlap, so its presence alone does not
    // mean touching.
    if (!contact->IsTouching()) continue;
    const Collider2D* ca = ColliderOf(contact->GetFixtureA());
    const Collider2D* cb = ColliderOf(contact->GetFixtureB());
    // The body may carry other colliders too, so both ends are compared, in either order.
    if ((ca == &a && cb == &b) || (ca == &b && cb == &a)) return true;
  }
  int ia = a.GetInstanceID(), ib = b.GetInstanceID();
  // Pairs without a dynamic body have no Box2D contact and are found only in this list, as of the
  // last update.
  for (const ManualPair& p : manual_)
    if ((p.idA == ia && p.idB == ib) || (p.idA == ib && p.idB == ia)) return true;
  return false;
}

}  // namespace engine
