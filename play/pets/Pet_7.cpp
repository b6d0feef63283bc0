/*
 * Holds at most one shield charge, spends it on a hit and recharges by timer.
 * PetManager::UpdatePet first calls Execute, which subscribes to the hub's damage check and clears
 * the charge, and then shows the pet, so that OnEnable starts the first wait. Defense answers each
 * hit, true meaning absorbed, and starts the next charge and the shield's display together.
 */
#include "play/pets/Pet_7.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "play/pets/PetPlayer.h"

namespace game {

void Pet_7::Fields(FieldSet& f) {
  f("defense", defense);
  f("audioEdit", audioEdit);
  f("spriteRenderer", spriteRenderer);
  f("myCurve", myCurve);
  f("speed", speed);
  f("timeDefense", timeDefense);
}

void Pet_7::OnLoaded(LoadContext& ctx) {
  if (speed <= 0) ctx.Error("speed", "must be more than 0, or the shield never fades and absorbs every hit");
  if (timeDefense < 0) ctx.Error("timeDefense", "must not be negative");
  if (!spriteRenderer) ctx.Error("spriteRenderer", "names no SpriteRenderer, so the shield is never seen");
}

void Pet_7::DescribeState(std::vector<std::pair<std::string, std::string>>& out) const {
  out.emplace_back("display", Displaying() ? "running" : "none");
}

void Pet_7::OnEnable() {
  StopRoutine(charge_);
  charge_ = StartRoutine(ActiveDefense());
}

Routine Pet_7::ActiveDefense() {
  co_await WaitSeconds(timeDefense);
  defense = true;
}

void Pet_7::Execute() {
  PlayerController* hub = PetPlayer(*this, "the shield");
  hub_ = hub;
  if (hub) defenseToken_ = hub->checkAllowGetDamage.Subscribe(this, [this](float damage) { return Defense(damage); });
  if (SpriteRenderer* shield = spriteRenderer.get()) {
    // Hung on the hero, the shield moves with it and is not hidden along with the pet.
    if (hub) shield->transform()->SetParent(hub->transform(), false);
    shield->transform()->SetLocalPosition({0, 0, 0});
  }
  SetAlpha(0);
  routineActive = {};
  defense = false;
}

void Pet_7::Remove() {
  if (PlayerController* hub = hub_.get()) hub->checkAllowGetDamage.Unsubscribe(defenseToken_);
  hub_ = nullptr;
  defenseToken_ = 0;
  StopAllRoutines();
  routineActive = {};
  // No shield stays on a hero without its pet.
  SetAlpha(0);
}

bool Pet_7::Defense(float) {
  // Hits during the display are absorbed without using a charge.
  if (Displaying()) return true;
  if (!defense) return false;
  defense = false;
  StopRoutine(charge_);
  // The wait runs from the hit, not from the end of the display: with timeDefense 5 the next
  // charge is ready 5 s after this hit.
  charge_ = StartRoutine(ActiveDefense());
  routineActive = StartRoutine(ActiveAnimationDefense());
  return true;
}

Routine Pet_7::ActiveAnimationDefense() {
  if (AudioEdit* bank = audioEdit.get()) bank->PlayAudio(0, true);
  float t = 0;
  bool rising = true;
  while (true) {
    if (t < 0) break;
    // t climbs from 0 to just past 1 and back below 0, about 1 s in all at speed 2. The last alpha
    // is the curve's value just below 0, so the curve must be 0 there for the shield to vanish.
    t += (rising ? 1 : -1) * Time::fixedDeltaTime * speed;
    if (t > 1) rising = false;
    SetAlpha(myCurve(t));
    co_await WaitFixed();
  }
  routineActive = {};
}

void Pet_7::SetAlpha(float alpha) {
  if (SpriteRenderer* shield = spriteRenderer.get()) shield->color = Color{1, 1, 1, alpha};
}

}  // namespace game
