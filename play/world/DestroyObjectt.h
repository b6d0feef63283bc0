#pragma once
// A clip's last event destroys the object the clip plays on (a one-off
// effect, say).
#include "engine/scene/Behaviour.h"

namespace game {

class DestroyObjectt : public engine::Behaviour {
 public:
  void Methods(engine::MethodSet& m) override;
  void DestroyOb();
};

}  // namespace game
