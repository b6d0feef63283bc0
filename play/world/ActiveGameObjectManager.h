#pragma once
// Distance culling: once a second of real time (so also while a panel holds
// the game at time scale 0) each listed object is made active exactly when
// it lies within `distance` of the player, in x and y. The check runs one
// frame after each wait. Hidden or disabled, the manager stops culling.
// Objects whose removal the slot remembers (enemies, chests, stones,
// pickups) may not be listed: culling would bring them back.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ActiveGameObjectManager : public Behaviour {
 public:
  static constexpr float kPeriodSeconds = 1;  // real seconds between checks

  std::vector<Ref<GameObject>> gameObjects;  // culled by distance
  float distance = 0;
  Ref<GameObject> player;  // taken from the scene-flow hub when the scene starts

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // One pass over the list against the player's position now.
  void Cull();

 private:
  static void CheckNotRemembered(LoadContext& ctx, const GameObject& o);
  Routine CullRegularly();
  RoutineHandle cull_;
};

}  // namespace game
