/*
 * Shows or hides one linked object according to the side on which the player leaves the trigger.
 * Start begins a delayed hiding, which check can hold off.
 */
#include "play/world/ActiveGameObject.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "play/world/TrapHit.h"

namespace game {

void ActiveGameObject::Fields(FieldSet& f) {
  f("gameobject", gameobject);
  f("left", left);
  f("check", check);
}

void ActiveGameObject::Methods(MethodSet& m) { m("SetCheck", &ActiveGameObject::SetCheck); }

void ActiveGameObject::OnLoaded(LoadContext& ctx) {
  if (!gameobject) ctx.Error("gameobject", "names no object, so passing the trigger shows nothing");
}

void ActiveGameObject::Start() { StartRoutine(HideAtStart()); }

Routine ActiveGameObject::HideAtStart() {
  co_await WaitSeconds(kStartHideSeconds);
  // Read after the wait, not before, so a SetCheck(true) made by another object's Start still
  // counts.
  if (!check) Show(false);
}

void ActiveGameObject::OnTriggerExit2D(Collider2D& other) {
  if (!IsPlayer(other)) return;
  check = false;
  const float playerX = other.transform()->position().x, ownX = transform()->position().x;
  // With left unset and the trigger at x 10, leaving at x 12 shows the object and leaving at x 8
  // hides it.
  Show(left ? playerX < ownX : playerX > ownX);
}

void ActiveGameObject::Show(bool shown) {
  if (GameObject* linked = gameobject.get()) linked->SetActive(shown);
}

}  // namespace game
