/*
 * Drives a body back and forth along x from a timed routine, and passes trigger touches on to
 * HurtPlayer. Enabling starts the routine and disabling stops it.
 */
#include "play/world/TrapDame.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/world/TrapHit.h"

namespace game {

void TrapDame::Fields(FieldSet& f) {
  f("rb", rb);
  f("damage", damage);
  f("Speed", Speed);
  f("MinX", MinX);
  f("MaxX", MaxX);
  f("MoveSuriken", MoveSuriken);
}

void TrapDame::OnLoaded(LoadContext& ctx) {
  if (!rb && !GetComponent<Rigidbody2D>()) ctx.Error("rb", "names no Rigidbody2D and the saw's object has none");
  if (MinX > MaxX) ctx.Error("MinX", "lies above MaxX, so the saw has no way to go");
}

void TrapDame::Awake() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
}

// Our disabling leaves a routine running: the patrol stops and starts with the saw.
void TrapDame::OnEnable() {
  // The old routine is stopped before its handle is overwritten, so two patrols can't step the
  // same saw.
  StopRoutine(patrol_);
  patrol_ = StartRoutine(Patrol());
}

void TrapDame::OnDisable() { StopRoutine(patrol_); }

Routine TrapDame::Patrol() {
  while (true) {
    co_await WaitSeconds(kStepSeconds);
    Step();
  }
}

void TrapDame::Step() {
  if (Rigidbody2D* body = rb.get()) body->SetVelocity({MoveSuriken ? -Speed : Speed, 0});
  const float x = transform()->localPosition().x;
  // Between the bounds the direction is kept: with MinX -2 and MaxX 2, a saw at 2.1 turns left and
  // holds that course until its x is -2 or less.
  if (x <= MinX) MoveSuriken = false;
  else if (x >= MaxX) MoveSuriken = true;
}

void TrapDame::OnTriggerEnter2D(Collider2D& other) { HurtPlayer(*this, other, damage); }

}  // namespace game
