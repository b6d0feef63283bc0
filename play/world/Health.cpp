/*
 * Keeps a health value between 0 and startingHealth and drives the reactions to damage. A hit that
 * leaves health starts the Invunerability routine, which blocks further damage while it flashes;
 * one that leaves none runs the death branch once. The routine and OnDisable both restore through
 * EndFlash, and flashing_ tells OnDisable whether there is anything to undo.
 */
#include "play/world/Health.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void Health::Fields(FieldSet& f) {
  f("startingHealth", startingHealth);
  f("currentHealth", currentHealth_);
  f("dead", dead);
  f("invulnerable", invulnerable);
  f("iFramesDuration", iFramesDuration);
  f("numberOfFlashes", numberOfFlashes);
  f("components", components);
  f("anim", anim);
  f("spriteRend", spriteRend);
}

void Health::Methods(MethodSet& m) {
  m("TakeDamage", &Health::TakeDamage);
  m("AddHealth", &Health::AddHealth);
}

void Health::OnLoaded(LoadContext& ctx) {
  if (startingHealth <= 0) ctx.Error("startingHealth", "must be above 0, or the object is born dead");
  if (iFramesDuration < 0) ctx.Error("iFramesDuration", "must not be negative");
  if (numberOfFlashes < 0) ctx.Error("numberOfFlashes", "must not be negative");
}

void Health::Awake() {
  // Overwrites the loaded value, so the object begins at full health whatever its data says.
  currentHealth_ = startingHealth;
  anim = GetComponent<Animator>();
  spriteRend = GetComponent<SpriteRenderer>();
}

void Health::TakeDamage(float damage) {
  if (invulnerable) return;
  // With 3 health left, damage of 5 gives -2, which is clamped to 0 and leads to the death branch.
  currentHealth_ = std::clamp(currentHealth_ - damage, 0.0f, startingHealth);
  if (currentHealth_ > 0) {
    if (Animator* a = anim.get()) a->SetTrigger("hurt");
    StopRoutine(flash_);
    flash_ = StartRoutine(Invunerability());
    return;
  }
  // Further hits at 0 health still get this far, so this keeps the trigger and the disabling from
  // running again.
  if (dead) return;
  if (Animator* a = anim.get()) a->SetTrigger("die");
  for (const Ref<Behaviour>& c : components)
    if (Behaviour* b = c.get()) b->SetEnabled(false);
  dead = true;
}

void Health::AddHealth(float value) { currentHealth_ = std::clamp(currentHealth_ + value, 0.0f, startingHealth); }

Routine Health::Invunerability() {
  invulnerable = flashing_ = true;
  Physics2D::IgnoreLayerCollision(kPlayerLayer, kEnemyLayer, true);
  // Each flash has a red and a white half: 2 seconds and 4 flashes give 2 / 8 = 0.25 s per half.
  // With 0 flashes the loop is skipped and the protection ends without a wait.
  const float half = numberOfFlashes > 0 ? iFramesDuration / (2.0f * static_cast<float>(numberOfFlashes)) : 0;
  for (int i = 0; i < numberOfFlashes; ++i) {
    if (SpriteRenderer* s = spriteRend.get()) s->color = kFlashColor;
    co_await WaitSeconds(half);
    if (SpriteRenderer* s = spriteRend.get()) s->color = Color::white();
    co_await WaitSeconds(half);
  }
  EndFlash();
}

// Hidden or destroyed mid-flash: the routine ends with the object, so the
// restore comes from here.
void Health::OnDisable() {
  StopRoutine(flash_);
  // Tests flashing_ rather than invulnerable, which is also a loaded field and may be set with no
  // flash running.
  if (flashing_) EndFlash();
}

void Health::EndFlash() {
  Physics2D::IgnoreLayerCollision(kPlayerLayer, kEnemyLayer, false);
  if (SpriteRenderer* s = spriteRend.get()) s->color = Color::white();
  invulnerable = flashing_ = false;
}

}  // namespace game
