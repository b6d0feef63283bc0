#include "play/world/Lighting.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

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
  if (lightMin > lightMax) ctx.Error("lightMin", "lies above lightMax");
  if (timeLoop < 0) ctx.Error("timeLoop", "must not be negative");
  if (!light2D) ctx.Error("light2D", "names no Light2D, so the meter shows nowhere");
}

void Lighting::Start() { StartRoutine(Decay()); }

Routine Lighting::Decay() {
  co_await NextFrame();
  while (true) {
    currentLight = std::max(currentLight - speed, lightMin);
    if (Light2D* light = light2D.get()) light->pointLightOuterRadius = currentLight;
    co_await WaitSeconds(timeLoop);
    co_await NextFrame();
  }
}

void Lighting::AddLightCurrent(float value) { currentLight = std::clamp(currentLight + value, lightMin, lightMax); }

}  // namespace game
