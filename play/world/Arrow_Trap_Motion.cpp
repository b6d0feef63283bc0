/*
 * Fires arrows at the events of an animation clip and reports the end of the cycle to the zone.
 * The zone's DisableTrap then either permits the next aim or hides this shooter.
 */
#include "play/world/Arrow_Trap_Motion.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/world/Area_Arrow_Trap.h"
#include "play/world/TrapHit.h"

namespace game {

void Arrow_Trap_Motion::Fields(FieldSet& f) {
  f("damage", damage);
  f("area_Arrow_Trap", area_Arrow_Trap);
  f("ar", ar);
}

// The clip's events reach these methods by the names given here, so a renamed entry also needs its
// event changed.
void Arrow_Trap_Motion::Methods(MethodSet& m) {
  m("Shooting", &Arrow_Trap_Motion::Shooting);
  m("Shooting2", &Arrow_Trap_Motion::Shooting2);
  m("Shooting3", &Arrow_Trap_Motion::Shooting3);
  m("GetActive", &Arrow_Trap_Motion::GetActive);
}

void Arrow_Trap_Motion::OnLoaded(LoadContext& ctx) {
  if (!ar) ctx.Error("ar", "names no arrow template, so the shooter fires nothing");
  if (!area_Arrow_Trap) ctx.Error("area_Arrow_Trap", "names no zone, so the shooter never ends a cycle");
}

void Arrow_Trap_Motion::OnTriggerEnter2D(Collider2D& other) { HurtPlayer(*this, other, damage); }

void Arrow_Trap_Motion::Shoot() {
  const GameObject* arrowTemplate = ar.get();
  if (!arrowTemplate) return;
  GameObject* arrow = Instantiate(arrowTemplate, transform()->position() + kShotOffset, Quaternion::identity());
  if (!arrow) return;
  // An arrow takes its direction from its own scale x, so the copy makes it fly the way the
  // shooter faces: -1 sends it right.
  arrow->transform()->SetLocalScale(transform()->localScale());
  // Comes last, so that an inactive template's copy wakes with its scale already set.
  arrow->SetActive(true);
}

void Arrow_Trap_Motion::GetActive() {
  if (Area_Arrow_Trap* zone = area_Arrow_Trap.get()) zone->DisableTrap();
}

}  // namespace game
