#pragma once
// A stand-in damage receiver for tests: it keeps every hit it is sent.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"
#include "play/combat/IDamageReceiver.h"

namespace game::test {

struct Hit {
  float damage;
  bool direction;
  engine::Vector3 position;
};

class Recorder : public engine::Behaviour, public IDamageReceiver {
 public:
  std::vector<Hit> hits;
  void GetDamage(float damage, bool direction, engine::Vector3 position) override {
    hits.push_back({damage, direction, position});
  }
};

}  // namespace game::test
