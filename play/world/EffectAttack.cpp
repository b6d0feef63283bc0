/*
 * Advances a ramp on each physics step, writes it to the material and switches the object off when
 * the ramp reaches 1. Nothing here lowers the ramp by itself: SetThresHold has to run before the
 * object is shown again, or its first step hides it at once.
 */
#include "play/world/EffectAttack.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void EffectAttack::Fields(FieldSet& f) {
  f("m_Material", m_Material);
  f("thresHold", thresHold);
  f("speed", speed);
}

void EffectAttack::Methods(MethodSet& m) { m("SetThresHold", &EffectAttack::SetThresHold); }

void EffectAttack::OnLoaded(LoadContext& ctx) {
  if (!m_Material) ctx.Error("m_Material", "names no material, so the slash never shows");
  // Without a rise the slash never hides again.
  if (speed <= 0) ctx.Error("speed", "must be more than 0 per second");
}

void EffectAttack::Start() {
  if (Camera* camera = gameObject()->GetComponentInChildren<Camera>(true)) camera->farClipPlane = kFarClipPlane;
}

void EffectAttack::FixedUpdate() {
  // With a speed of 2 and a step of 0.02 s the ramp gains 0.04, so it fills in about 25 steps,
  // half a second.
  thresHold += Time::fixedDeltaTime * speed;
  if (Material* material = m_Material.get()) material->SetFloat("_Speed", thresHold);
  if (thresHold >= 1) gameObject()->SetActive(false);
}

}  // namespace game
