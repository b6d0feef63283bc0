// Must not build with warnings as errors: a routine made and dropped would
// never run. Checked by the CompileCheck test in tests/CMakeLists.txt.
#include "engine/runtime/Routine.h"

namespace {
struct Door {
  engine::Routine Open() { co_await engine::NextFrame(); }
};
}  // namespace

void Knock(Door& door) { door.Open(); }
