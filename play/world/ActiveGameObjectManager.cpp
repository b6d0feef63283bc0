/*
 * Switches listed objects on and off by their distance from the player, in a routine that repeats
 * for as long as the manager is enabled. OnEnable starts that loop and OnDisable ends it through
 * the handle cull_. OnLoaded reports list entries that such switching would harm.
 */
#include "play/world/ActiveGameObjectManager.h"

#include <string>

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/items/ABIDDefault.h"

namespace game {

void ActiveGameObjectManager::Fields(FieldSet& f) {
  f("gameObjects", gameObjects);
  f("distance", distance);
  f("player", player);
}

void ActiveGameObjectManager::OnLoaded(LoadContext& ctx) {
  if (distance < 0) ctx.Error("distance", "must not be negative, or every listed object stays hidden");
  for (const Ref<GameObject>& o : gameObjects) {
    if (o.get() == gameObject()) ctx.Error("gameObjects", "lists the manager's own object, which would hide itself");
    if (o) CheckNotRemembered(ctx, *o);
  }
}

// Culling shows what comes near, and would bring back a killed enemy or a
// taken chest whose removal the slot remembers.
void ActiveGameObjectManager::CheckNotRemembered(LoadContext& ctx, const GameObject& o) {
  // The marker may sit on a child, so the children are searched too, but it is asked about the
  // listed object itself.
  for (const ABIDDefault* remembered : o.GetComponentsInChildren<ABIDDefault>(true))
    if (remembered->HiddenByRemoval(o))
      ctx.Error("gameObjects", "lists '" + o.Path() + "', whose removal is remembered (" + remembered->TypeName() +
                                   " id " + std::to_string(remembered->id) +
                                   "); culling would show it again after it was removed");
}

void ActiveGameObjectManager::Start() {
  if (GameManager* flow = GameManager::Instance()) player = flow->player;
}

// Our disabling leaves a routine running: the culling stops and starts with the manager.
void ActiveGameObjectManager::OnEnable() {
  // Ends an earlier loop before the handle is overwritten, since a lost handle could no longer be
  // stopped.
  StopRoutine(cull_);
  cull_ = StartRoutine(CullRegularly());
}

void ActiveGameObjectManager::OnDisable() { StopRoutine(cull_); }

Routine ActiveGameObjectManager::CullRegularly() {
  while (true) {
    // The wait comes before the first pass, so for about a second after each enable the objects
    // keep the state they had.
    co_await WaitRealSeconds(kPeriodSeconds);
    co_await NextFrame();
    Cull();
  }
}

void ActiveGameObjectManager::Cull() {
  GameObject* target = player.get();
  // Without a player there is no distance to judge by, so the objects stay as they are.
  if (!target) return;
  const Vector3 at = target->transform()->position();
  for (const Ref<GameObject>& ref : gameObjects) {
    GameObject* o = ref.get();
    if (!o) continue;
    const Vector3 p = o->transform()->position();
    // The border counts as near: with distance 5, an offset of (3, 4) has length 5 and stays
    // shown.
    const bool near = Vector2{p.x - at.x, p.y - at.y}.Magnitude() <= distance;
    // Compares the object's own flag, not that of its parents, and writes only on a change, so an
    // object already in the right state is left untouched.
    if (o->activeSelf() != near) o->SetActive(near);
  }
}

}  // namespace game
