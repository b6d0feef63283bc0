/*
 * Drains a light meter in a routine and shows its value as the outer radius of a 2D light. Start
 * settles which light to use before it launches the routine. AddLightCurrent changes only the
 * value, so a gain becomes visible at the next decay step.
 */
#include "play/world/Lighting.h"

#include <algorithm>

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"

namespace game {

void Lighting::Fields(FieldSet& f) {
  f("currentLight", currentLight);
  f("lightMin", lightMin);
  f("lightMax", lightMax);
  f("speed", speed);
  f("timeLoop", timeLoop);
  f("light2D", light2D);
}

void Lighting::OnLoaded(LoadContext& ctx) {
  // AddLightCurrent relies on this order, since std::clamp needs its lower bound not to exceed its
  // upper one.
  if (lightMin > lightMax) ctx.Error("lightMin", "lies above lightMax");
  if (timeLoop < 0) ctx.Error("timeLoop", "must not be negative");
}

void Lighting::Start() {
  if (!light2D) TakePlayerLight();
  StartRoutine(Decay());
}

// The player's template carries its light switched off, for the scenes without a meter.
void Lighting::TakePlayerLight() {
  GameManager* flow = GameManager::Instance();
  GameObject* player = flow ? flow->player.get() : nullptr;
  Light2D* light = player ? player->GetComponentInChildren<Light2D>(true) : nullptr;
  if (!light) {
    Log::Error("Lighting on '{}': no light authored and none on the player, so the meter shows nowhere",
               gameObject()->name);
    return;
  }
  light->SetEnabled(true);
  light2D = light;
}

Routine Lighting::Decay() {
  co_await NextFrame();
  while (true) {
    // With currentLight 5, speed 2 and lightMin 4, the step gives max(3, 4) = 4.
    currentLight = std::max(currentLight - speed, lightMin);
    if (Light2D* light = light2D.get()) light->pointLightOuterRadius = currentLight;
    co_await WaitSeconds(timeLoop);
    co_await NextFrame();
  }
}

void Lighting::AddLightCurrent(float value) { currentLight = std::clamp(currentLight + value, lightMin, lightMax); }

}  // namespace game
