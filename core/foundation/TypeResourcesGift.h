#pragma once
// New-Year event entries. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesGift : std::int32_t {
  No_Gift = 0,
  Gift_1_NewYear2025 = 10,
  Duty_1_NewYear2025 = 20,
};

}  // namespace game
