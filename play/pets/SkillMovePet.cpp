#include "play/pets/SkillMovePet.h"

#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

// A manager that has begun to leave with its scene counts as gone.
template <typename T>
T* Present() {
  T* found = T::Instance();
  return found && found->gameObject()->activeInHierarchy() ? found : nullptr;
}

}  // namespace

void SkillMovePet::Fields(FieldSet& f) {
  f("speed", speed);
  f("timeDisable", timeDisable);
  f("typeResourcesAudio", typeResourcesAudio);
  f("tyResourcesEffect", tyResourcesEffect);
}

void SkillMovePet::OnLoaded(LoadContext& ctx) {
  if (timeDisable <= 0) ctx.Error("timeDisable", "must be more than 0 s");
  if (!GetComponent<Rigidbody2D>()) ctx.Error("speed", "the projectile has no Rigidbody2D to fly with");
}

void SkillMovePet::Start() {
  const Vector3 right = transform()->right();
  if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity(Vector2{right.x, right.y} * speed);
  routine = StartRoutine(Disable());
}

Routine SkillMovePet::Disable() {
  co_await WaitSeconds(timeDisable);
  Destroy(gameObject());
}

void SkillMovePet::OnDestroy() {
  StopRoutine(routine);
  // Nothing plays while the scene itself unloads; each service is asked for on its own.
  const Scene* scene = gameObject()->scene();
  if (!scene || !scene->live()) return;
  if (AudioManager* sound = Present<AudioManager>()) sound->SpawnAudio(typeResourcesAudio);
  if (EffectManager* effects = Present<EffectManager>())
    effects->SpawnParticle(tyResourcesEffect, transform()->position(), 1);
}

}  // namespace game
