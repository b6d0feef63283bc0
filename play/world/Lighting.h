#pragma once
// The scene's light meter: from the scene's start its value falls by `speed`
// every `timeLoop` game seconds (and a frame), never below `lightMin`, and
// a 2D light shows it as its outer radius: the authored one, else the
// player's own, switched on. Collected light adds to it, capped at
// `lightMax`.
#include "core/foundation/Singleton.h"
#include "engine/render/Light2D.h"

namespace game {
using namespace engine;

class Lighting : public Singleton<Lighting> {
 public:
  float currentLight = 0;
  float lightMin = 0, lightMax = 0;
  float speed = 0;        // lost at each step
  float timeLoop = 0.5f;  // game seconds between steps
  Ref<Light2D> light2D;   // its outer radius shows the meter; none: the player's own light

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  // Adds `value` (which may be negative), kept within [lightMin, lightMax].
  void AddLightCurrent(float value);

 private:
  void TakePlayerLight();
  Routine Decay();
};

}  // namespace game
