/*
 * Gives a body a downward velocity on enabling and polls the object's height in a routine until it
 * is at or below pos_Y. Land then plays the sound and fixes the position, and the same routine
 * waits before hiding the object. Disabling stops the routine at whatever stage it has reached.
 */
#include "play/world/GameObjectMoveTarget.h"

#include "core/services/AudioManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void GameObjectMoveTarget::Fields(FieldSet& f) {
  f("body", body);
  f("speed", speed);
  f("pos_Y", pos_Y);
  f("timeLoop", timeLoop);
  f("timeDisable", timeDisable);
  f("typeResourcesAudio", typeResourcesAudio);
  f("m_Targets", m_Targets);
}

void GameObjectMoveTarget::OnLoaded(LoadContext& ctx) {
  if (!body) ctx.Error("body", "names no Rigidbody2D, so nothing falls");
  if (timeLoop <= 0) ctx.Error("timeLoop", "must be above 0, or the height check never waits");
  if (timeDisable < 0) ctx.Error("timeDisable", "must not be negative");
}

void GameObjectMoveTarget::OnEnable() {
  for (const Ref<GameObject>& target : m_Targets)
    if (GameObject* o = target.get()) o->SetActive(true);
  if (Rigidbody2D* b = body.get()) b->SetVelocity({0, -speed});
  StopRoutine(fall_);
  fall_ = StartRoutine(Fall());
}

void GameObjectMoveTarget::OnDisable() { StopRoutine(fall_); }

// Checks at once and then every `timeLoop`; the checks end at the landing.
Routine GameObjectMoveTarget::Fall() {
  while (transform()->position().y > pos_Y) co_await WaitSeconds(timeLoop);
  Land();
  co_await WaitSeconds(timeDisable);
  gameObject()->SetActive(false);
}

void GameObjectMoveTarget::Land() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudio(typeResourcesAudio);
  // The polling can notice the landing late: at speed 10 with a loop of 0.1 s the object may be
  // about 1 unit too low. Body and transform are therefore both put on the exact height, keeping
  // x.
  const Vector3 at = transform()->position();
  if (Rigidbody2D* b = body.get()) {
    b->SetVelocity({});
    b->SetPosition({at.x, pos_Y});
  }
  transform()->SetPosition({at.x, pos_Y, 0});
}

}  // namespace game
