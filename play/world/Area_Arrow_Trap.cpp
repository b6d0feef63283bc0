/*
 * Wakes a shooter when the player enters and lets it finish its cycle after the player has left.
 * inside_ counts the player's colliders and ActiveAwake follows it. The flag end is the permit to
 * aim: SetDirection uses it up and DisableTrap, called at the end of a cycle, gives it back.
 */
#include "play/world/Area_Arrow_Trap.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "play/world/TrapHit.h"

namespace game {

void Area_Arrow_Trap::Fields(FieldSet& f) {
  f("player", player);
  f("area_AR", area_AR);
  f("ActiveAwake", ActiveAwake);
  f("end", end);
}

void Area_Arrow_Trap::Methods(MethodSet& m) {
  m("SetDirection", &Area_Arrow_Trap::SetDirection);
  m("DisableTrap", &Area_Arrow_Trap::DisableTrap);
}

void Area_Arrow_Trap::OnLoaded(LoadContext& ctx) {
  if (!area_AR) ctx.Error("area_AR", "names no shooter, so the zone wakes nothing");
}

void Area_Arrow_Trap::OnDisable() {
  // A hidden zone hears no more leaves; it starts empty when shown again.
  inside_ = 0;
  ActiveAwake = false;
}

void Area_Arrow_Trap::OnTriggerEnter2D(Collider2D& other) {
  if (!IsPlayer(other)) return;
  player = other.gameObject();
  // Aims before the shooter is activated, so that it appears already turned.
  SetDirection();
  if (GameObject* shooter = area_AR.get()) shooter->SetActive(true);
  ++inside_;
  ActiveAwake = true;
}

void Area_Arrow_Trap::OnTriggerExit2D(Collider2D& other) {
  if (!IsPlayer(other)) return;
  // A leave that comes after OnDisable has reset the count must not take it below 0.
  if (inside_ > 0) --inside_;
  // If a second collider enters before the first leaves, the count runs 1, 2, 1 and the zone stays
  // awake.
  ActiveAwake = inside_ > 0;
}

void Area_Arrow_Trap::SetDirection() {
  if (!end) return;
  GameObject* shooter = area_AR.get();
  GameObject* target = player.get();
  if (!shooter || !target) return;
  // Used up only once both objects are known, so a failed attempt keeps the permit.
  end = false;
  const bool playerLeft = transform()->position().x > target->transform()->position().x;
  shooter->transform()->SetLocalScale({playerLeft ? 1.0f : -1.0f, 1, 1});
}

void Area_Arrow_Trap::DisableTrap() {
  end = true;
  if (ActiveAwake) SetDirection();
  else if (GameObject* shooter = area_AR.get()) shooter->SetActive(false);
}

}  // namespace game
