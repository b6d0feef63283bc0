/*
 * Takes a pooled drop from its throw to its return. OnEnable resets it and starts two routines:
 * one arms the pickup trigger, the other freezes the drop at rest and retires it when its time is
 * up. The first touch by the player sets collecting_, which ends the lifetime and starts Flight;
 * once in reach, Credit pays through the pool and runs the mission hook. Each ending deactivates
 * the object, ready for another throw.
 */
#include "play/items/ItemTrigger.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "play/items/IDuty.h"
#include "play/items/ItemManager.h"

namespace game {

void ItemTrigger::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("tyResourcesEffect", tyResourcesEffect);
  f("count", count);
  f("collider2d", collider2d);
  f("collider2d_trigger", collider2d_trigger);
  f("rigidbody2d", rigidbody2d);
  f("player", player);
  f("timeLoop", timeLoop);
  f("timeOff", timeOff);
  f("speed", speed);
}

void ItemTrigger::OnLoaded(LoadContext& ctx) {
  if (!rigidbody2d) ctx.Error("rigidbody2d", "names no body, so the drop can be neither thrown nor steered");
  if (!collider2d)
    ctx.Error("collider2d", "names no solid collider, so the drop falls through the ground");
  else if (collider2d->isTrigger())
    ctx.Error("collider2d", "is a trigger; the drop needs a solid collider to land on");
  if (!collider2d_trigger)
    ctx.Error("collider2d_trigger", "names no pickup trigger, so the drop can never be collected");
  else if (!collider2d_trigger->isTrigger())
    ctx.Error("collider2d_trigger", "is solid; the pickup collider must be a trigger");
  if (timeLoop <= 0) ctx.Error("timeLoop", "must be more than 0 s, or the flight never waits");
  if (timeOff <= 0) ctx.Error("timeOff", "must be more than 0 s");
  if (speed <= 0) ctx.Error("speed", "must be more than 0, or the drop never reaches the hero");
}

void ItemTrigger::OnEnable() {
  // A drop left in mid-flight (a scene change) starts over as a fresh throw.
  collecting_ = false;
  player = nullptr;
  SetColliders(true, false);
  if (Rigidbody2D* body = rigidbody2d.get()) {
    body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    // A reused body may still hold the speed of its last flight. This also wipes any push given
    // before activation, so a throw must push afterwards.
    body->SetVelocity(Vector2::zero());
    body->SetTotalForce(Vector2::zero());
  }
  // The handle is kept so that a touch can cancel the timeout; PickupDelay has none and checks
  // collecting_ itself.
  lifetime_ = StartRoutine(Lifetime());
  StartRoutine(PickupDelay());
}

void ItemTrigger::OnDisable() {
  SetColliders(true, false);
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  player = nullptr;
  collecting_ = false;
  StopRoutine(lifetime_);
}

Routine ItemTrigger::PickupDelay() {
  co_await WaitSeconds(kPickupDelay);
  if (Collider2D* trigger = collider2d_trigger.get(); trigger && !collecting_) trigger->SetEnabled(true);
}

Routine ItemTrigger::Lifetime() {
  float elapsed = 0;
  while (elapsed < timeOff) {
    // Counts the nominal time waited, so the rest of timeOff can be waited out after the loop: at
    // rest after 1.2 s of 10, the drop lies frozen for another 8.8 s.
    elapsed += kRestStep;
    co_await WaitSeconds(kRestStep);
    Rigidbody2D* body = rigidbody2d.get();
    if (body && body->velocity().SqrMagnitude() < kRestSquared && body->totalForce().SqrMagnitude() < kRestSquared) {
      body->SetConstraints(RigidbodyConstraints2D::FreezeAll);  // it rests where it lies
      break;
    }
  }
  if (timeOff - elapsed > 0) co_await WaitSeconds(timeOff - elapsed);
  if (!collecting_) ReturnToPool();
}

void ItemTrigger::OnTriggerEnter2D(Collider2D& other) {
  if (collecting_ || !other.gameObject()->CompareTag("Player")) return;
  collecting_ = true;
  // Without this the timeout could end while the drop is in flight.
  StopRoutine(lifetime_);
  // A drop at rest has its position frozen too, and a velocity could not move it until that is
  // released.
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  SetColliders(false, false);
  player = other.gameObject();
  StartRoutine(Flight());
}

Routine ItemTrigger::Flight() {
  while (true) {
    // Looked up again at each step, since the collector may vanish during the wait.
    GameObject* collector = player.get();
    if (!collector) {
      // The collector is gone: the drop goes back uncredited.
      ReturnToPool();
      co_return;
    }
    const Vector3 target = collector->transform()->position();
    const Vector3 here = transform()->position();
    const Vector2 toTarget{target.x - here.x, target.y - here.y};
    // Testing before steering also keeps a zero vector from being normalized. At speed 9 and 0.02
    // s a step covers about 0.18 units, well inside the reach; a much larger speed or timeLoop
    // could carry the drop past the collector.
    if (toTarget.Magnitude() < kCreditReach) {
      Credit(target);
      co_return;
    }
    if (Rigidbody2D* body = rigidbody2d.get()) body->SetVelocity(toTarget.Normalized() * speed);
    co_await WaitSeconds(timeLoop);
  }
}

void ItemTrigger::Credit(Vector3 at) {
  // A missing pool skips only the payment; the hook still runs and the drop still goes back.
  if (ItemManager* pool = pool_.Get(*this, "credit"))
    pool->GetItem(typeResourcesItem, tyResourcesEffect, count, at);
  if (IDuty* hook = gameObject()->GetComponent<IDuty>()) hook->Execute();
  ReturnToPool();
}

void ItemTrigger::SetColliders(bool solid, bool trigger) {
  if (Collider2D* c = collider2d.get()) c->SetEnabled(solid);
  if (Collider2D* c = collider2d_trigger.get()) c->SetEnabled(trigger);
}

void ItemTrigger::ReturnToPool() { gameObject()->SetActive(false); }

}  // namespace game
