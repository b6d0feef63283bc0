#pragma once
// A boss's statistics, authored as a configuration asset: its health, its
// move speed and its contact damages, one per kind of contact.
#include <vector>

#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class BossInfor : public ScriptableObject {
 public:
  float heath = 0;             // maximum health
  float speed = 0;             // move speed, units per second
  std::vector<float> damages;  // contact damage per contact kind; at least as many as the boss's `damage`

  void Fields(FieldSet& f) override;

  float Heath() const { return heath; }
  float Speed() const { return speed; }
  // The damage of contact kind `index`; the boss checks the count when it loads.
  float GetDamage(int index) const { return damages[static_cast<std::size_t>(index)]; }
};

}  // namespace game
