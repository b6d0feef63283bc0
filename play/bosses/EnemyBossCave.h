#pragma once
// The link of a cave boss's minion to its boss, on the enemy's own object.
// It carries the never-remembered mark, so the enemy neither looks itself up
// in the stone record nor writes its death there. When the minion ends (its
// object hidden or destroyed after its death, or its death clip's
// DestroyEnemy) it tells its boss once and removes the minion's root. A
// report to a boss that is gone or is leaving with its scene is dropped.
#include "engine/scene/Behaviour.h"
#include "play/enemies/DestroyObject.h"

namespace game {
using namespace engine;

class BossCaveController;

class EnemyBossCave : public Behaviour, public DestroyObject {
 public:
  Ref<BossCaveController> bossCaveController;  // its boss, set when the minion is made
  Ref<GameObject> gameObjectEnemyAcitveParent;  // the made minion's root, destroyed when it ends

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnDisable() override;

  void Init(BossCaveController* bs);
  // The minion ended: its boss told (once), its root destroyed.
  void DestroyEnemy();
  bool Reported() const { return reported_; }

 private:
  void Report();
  bool reported_ = false;
};

}  // namespace game
