/*
 * Keeps a collider's fields and tells its physics world about changes, while the world owns the
 * Box2D fixtures. Enabling asks the scene's world to take the collider in, and disabling asks it
 * to let go. Shape setters set a dirty flag and notify the world if there is one. Bounds and touch
 * queries read the state the world has filled in.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider2D::~Collider2D() {
  // A dead world is not called; a live one must forget this collider before its memory goes.
  if (world_ && !world_->dead()) world_->Forget(*this);
}

void Collider2D::Fields(FieldSet& f) {
  f("isTrigger", isTrigger_);
  f("offset", offset_);
  f("friction", friction_);
}

void Collider2D::OnLoaded(LoadContext& ctx) {
  // Written as a negated test so that NaN fails too.
  if (!(friction_ >= 0)) ctx.Error("friction", "must not be negative");
}

void Collider2D::OnEnable() { PhysicsWorld::For(*gameObject()->scene()).ColliderWanted(*this, true); }

void Collider2D::OnDisable() {
  wanted_ = false;
  if (world_) world_->ColliderWanted(*this, false);
}

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->ColliderShapeChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // With a body, a null result here means a static collider; without one, the parents are
  // searched.
  if (body_) return rigidbody_;
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

Bounds Collider2D::bounds() const {
  if (fixtures_.empty()) return Bounds{transform()->position(), {}};
  b2Vec2 lo{b2_maxFloat, b2_maxFloat}, hi{-b2_maxFloat, -b2_maxFloat};
  // A circle grows its centre by the radius: (2, 3) with 0.5 gives (1.5, 2.5) to (2.5, 3.5).
  // Vertices use 0.
  auto add = [&](b2Vec2 p, float r) {
    lo = b2Min(lo, p - b2Vec2{r, r});
    hi = b2Max(hi, p + b2Vec2{r, r});
  };
  const b2Transform& xf = body_->GetTransform();
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        add(b2Mul(xf, c->m_p), c->m_radius);
        break;
      }
      case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), 0);
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        add(b2Mul(xf, e->m_vertex1), 0);
        add(b2Mul(xf, e->m_vertex2), 0);
        break;
      }
      default: break;
    }
  }
  b2Vec2 c = 0.5f * (lo + hi), size = hi - lo;
  return Bounds{{c.x, c.y, transform()->position().z}, {size.x, size.y, 0}};
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  return world_ && world_ == other.world_ && !world_->dead() && world_->Touching(*this, other);
}

}  // namespace engine
