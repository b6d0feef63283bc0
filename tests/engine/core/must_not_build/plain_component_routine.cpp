// Must not build: a routine offered by name runs on its component, so only a
// Behaviour, which can run routines, may offer one.
#include "engine/data/MethodSet.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace {
class Lamp : public engine::Component {
 public:
  void Methods(engine::MethodSet& m) override { m("Flicker", &Lamp::Flicker); }
  engine::Routine Flicker() { co_await engine::NextFrame(); }
};
}  // namespace

void Use(engine::MethodSet& m, Lamp& lamp) { lamp.Methods(m); }
