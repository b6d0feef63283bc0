/*
 * Date and button helpers for events that run up to a given month and attach their own click
 * handlers.
 */
#include "meta/missions/SeasonalEvent.h"

#include <chrono>

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"

namespace game {

UtcMonth CurrentUtcMonth() {
  using namespace std::chrono;
  // Flooring to whole days drops the time of day, which year_month_day cannot hold.
  const year_month_day day{floor<days>(Application::UtcNow())};
  return {static_cast<int>(day.year()), static_cast<unsigned>(day.month())};
}

bool RunsThrough(UtcMonth now, UtcMonth last) {
  // The month counts only within the same year: with a last month of 1/2025, 12/2024 runs and
  // 2/2025 does not.
  return now.year < last.year || (now.year == last.year && now.month <= last.month);
}

void CheckWiredInCode(LoadContext& ctx, const char* field, const std::vector<Ref<Button>>& buttons) {
  for (const Ref<Button>& b : buttons)
    if (b && !b->onClick.calls.empty())
      ctx.Error(field, "'" + b->gameObject()->name + "' has authored calls; the event wires its controls itself");
}

// Empty references are skipped, so a list may have gaps.
void WireClicks(const Object* owner, const std::vector<Ref<Button>>& buttons, const std::function<void()>& click) {
  for (const Ref<Button>& b : buttons)
    if (Button* button = b.get()) button->onClick.AddListener(owner, click);
}

}  // namespace game
