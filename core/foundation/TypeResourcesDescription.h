#pragma once
// Toast kinds. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesDescription : std::int32_t {
  NoDescription = 0,
  SuccessDescription = 10,
  FailDescription = 20,
  FullHP = 30,
  FullMana = 40,
  NotEnoughGold = 50,
  KeyExist = 60,
  Success = 70,
};

}  // namespace game
