#pragma once
// Keyboard bindings, in the order of the rows of the key-binding panel;
// stored under Key_Controller + slot.
#include <cstdint>
#include <vector>

#include "core/foundation/TypeResourcesInputKey.h"

namespace game {

struct KeyInfor {
  TypeResourcesInputKey typeResourcesInputKey = TypeResourcesInputKey::No_Input;
  std::int32_t keyCode = 0;  // the engine's key code

  KeyInfor() = default;
  KeyInfor(TypeResourcesInputKey type, std::int32_t key) : typeResourcesInputKey(type), keyCode(key) {}

  template <typename F>
  void Fields(F& f) {
    f("typeResourcesInputKey", typeResourcesInputKey);
    f("keyCode", keyCode);
  }
};

struct KeyData {
  std::vector<KeyInfor> keyInfors{
      {TypeResourcesInputKey::Move_left, 97},   // A
      {TypeResourcesInputKey::Move_right, 100}, // D
      {TypeResourcesInputKey::Jump, 32},        // Space
      {TypeResourcesInputKey::Dash, 304},       // Left Shift
      {TypeResourcesInputKey::Attack, 119},     // W
      {TypeResourcesInputKey::Skill, 113},      // Q
      {TypeResourcesInputKey::Setting, 27},     // Escape
      {TypeResourcesInputKey::Controller, 99},  // C
      {TypeResourcesInputKey::Bag, 98},         // B
      {TypeResourcesInputKey::Duty, 106},       // J
      {TypeResourcesInputKey::NPC, 109},        // M
  };

  // Each given binding's key code goes to every stored binding of its
  // action; actions not stored are ignored.
  void ChangeSetting(const std::vector<KeyInfor>& list);

  template <typename F>
  void Fields(F& f) {
    f("keyInfors", keyInfors);
  }
};

}  // namespace game
