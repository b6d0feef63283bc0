/*
 * Drives an arrow by setting its velocity over and over, and ends it through Vanish after a hit or
 * at the end of its lifetime. Start runs the two routines side by side.
 */
#include "play/world/Arrow_Trap.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "play/world/TrapHit.h"

namespace game {

void Arrow_Trap::Fields(FieldSet& f) {
  f("rb", rb);
  f("damage", damage);
  f("speed", speed);
}

void Arrow_Trap::OnLoaded(LoadContext& ctx) {
  if (!GetComponent<Rigidbody2D>()) ctx.Error("rb", "the arrow's object has no Rigidbody2D, so it cannot fly");
}

void Arrow_Trap::Start() {
  rb = GetComponent<Rigidbody2D>();
  StartRoutine(Fly());
  StartRoutine(Expire());
}

// A delayed destruction would decide the moment for good, and a hit must be able to end the arrow sooner.
Routine Arrow_Trap::Expire() {
  co_await WaitSeconds(kLifeSeconds);
  Vanish();
}

Routine Arrow_Trap::Fly() {
  while (true) {
    co_await WaitSeconds(kSteerSeconds);
    // With scale x 1 and speed 8 the body gets (-8, 0). Each step replaces the whole velocity, so
    // a vertical part picked up in between is dropped.
    if (Rigidbody2D* body = rb.get()) body->SetVelocity(Vector2{-1, 0} * speed * transform()->localScale().x);
  }
}

void Arrow_Trap::OnTriggerEnter2D(Collider2D& other) {
  if (spent_) return;
  // The damage call stands first, so it is made for every touch until the arrow is spent; the tag
  // matters only when it returns false.
  if (HurtPlayer(*this, other, damage) || other.CompareTag(ToString(TypeResourcesTag::Untagged))) Vanish();
}

void Arrow_Trap::Vanish() {
  spent_ = true;
  Destroy(gameObject());
}

}  // namespace game
