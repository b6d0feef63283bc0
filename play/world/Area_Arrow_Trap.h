#pragma once
// The arrow shooter's zone: while the player is inside, the shooter is shown
// and aims at the player once per shooting cycle; at the first cycle end
// after the player has left, the shooter is hidden again. A cycle that runs
// keeps its aim.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class Area_Arrow_Trap : public Behaviour {
 public:
  Ref<GameObject> player;   // the player that entered last
  Ref<GameObject> area_AR;  // the shooter
  bool ActiveAwake = false;  // the player is inside
  bool end = true;           // the next cycle may aim

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override { end = true; }
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // Only while `end`: faces the shooter toward the player (scale x 1 when
  // the zone lies right of the player, else -1) and holds that aim.
  void SetDirection();
  // The end of a shooting cycle: aims again while the player is inside,
  // else hides the shooter.
  void DisableTrap();

 private:
  // "Player" colliders inside: the hero's collider pair switches at every
  // hit, and the old collider's leave may come after the new one's enter.
  int inside_ = 0;
};

}  // namespace game
