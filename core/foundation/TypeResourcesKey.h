#pragma once
// Storage keys: the value name is the key of the local store and the child name in the cloud copy; per-slot keys
// append the slot text. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>
#include <string_view>

#include "core/foundation/EnumList.h"

namespace game {

#define GAME_TYPE_RESOURCES_KEY(X) \
  X(No_Key, 0) \
  X(Key_Slot, 5) \
  X(Key_Setting, 10) \
  X(Key_Resources, 20) \
  X(Key_Item, 30) \
  X(Key_PositionPlayer, 40) \
  X(Key_BossData, 50) \
  X(Key_StoneData, 60) \
  X(Key_TelePost, 70) \
  X(Key_TimePlayGame, 80) \
  X(Key_LoadScene, 90) \
  X(Key_Duty, 100) \
  X(Key_Gift, 105) \
  X(Key_DutyScene, 110) \
  X(Key_Controller, 130) \
  X(Key_UserID, 140) \
  X(Key_UserInfor, 150) \
  X(Key_UserADS, 170) \
  X(Key_UserIP, 180) \
  X(Key_TimeFinishGame, 190)

enum class TypeResourcesKey : std::int32_t { GAME_TYPE_RESOURCES_KEY(GAME_ENUM_VALUE) };

// The value's name exactly as declared ("" for a value without one).
std::string_view ToString(TypeResourcesKey value);

}  // namespace game
