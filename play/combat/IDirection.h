#pragma once
// A sender whose object carries an IDirection lets the receiver turn toward
// it. SendDirection is the component that carries the mark and does nothing
// else.
#include "engine/scene/Behaviour.h"

namespace game {

class IDirection {
 public:
  virtual ~IDirection() = default;
};

class SendDirection : public engine::Behaviour, public IDirection {};

}  // namespace game
