#pragma once
// What the seasonal events share: their dates, the year and month of the
// engine's UTC clock (which tests and --utc fix), and controls wired in code
// at scene start.
#include <functional>
#include <vector>

#include "engine/ui/Button.h"

namespace engine {
class LoadContext;
}

namespace game {
using namespace engine;

struct UtcMonth {
  int year = 0;
  unsigned month = 0;  // 1 to 12
};

// The UTC year and month now.
UtcMonth CurrentUtcMonth();
// In `last` or before it: earlier years run too.
bool RunsThrough(UtcMonth now, UtcMonth last);

// The events wire their controls themselves: a call authored on one of them
// would run twice, and is a load error.
void CheckWiredInCode(LoadContext& ctx, const char* field, const std::vector<Ref<Button>>& buttons);
// Every button of `buttons` runs `click`, while `owner` lives.
void WireClicks(const Object* owner, const std::vector<Ref<Button>>& buttons, const std::function<void()>& click);

}  // namespace game
