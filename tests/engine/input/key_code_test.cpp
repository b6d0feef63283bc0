/*
 * Pins the key codes from two sides: a hand-written list fixes the number, name and SDL key of
 * chosen keys, and a second pass takes every row of GAME_KEY_CODES through the same lookups and
 * back. The hand-written numbers are what guard saved bindings, since a changed code would still
 * read back to itself in the pass over the rows.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

struct StoredKey {
  KeyCode key;
  int32_t code;
  const char* name;
  int32_t sdl;
};

// The keys of the game's default bindings and a few others, with the codes
// saved bindings hold and the names the key hints show.
const StoredKey kStoredKeys[] = {
    {KeyCode::A, 97, "A", SDLK_a},
    {KeyCode::D, 100, "D", SDLK_d},
    {KeyCode::Space, 32, "Space", SDLK_SPACE},
    {KeyCode::LeftShift, 304, "LeftShift", SDLK_LSHIFT},
    {KeyCode::W, 119, "W", SDLK_w},
    {KeyCode::Q, 113, "Q", SDLK_q},
    {KeyCode::Escape, 27, "Escape", SDLK_ESCAPE},
    {KeyCode::C, 99, "C", SDLK_c},
    {KeyCode::B, 98, "B", SDLK_b},
    {KeyCode::J, 106, "J", SDLK_j},
    {KeyCode::M, 109, "M", SDLK_m},
    {KeyCode::Z, 122, "Z", SDLK_z},
    {KeyCode::Digit0, 48, "Digit0", SDLK_0},
    {KeyCode::Return, 13, "Return", SDLK_RETURN},
    {KeyCode::Backspace, 8, "Backspace", SDLK_BACKSPACE},
    {KeyCode::Keypad0, 256, "Keypad0", SDLK_KP_0},
    {KeyCode::KeypadEnter, 271, "KeypadEnter", SDLK_KP_ENTER},
    {KeyCode::UpArrow, 273, "UpArrow", SDLK_UP},
    {KeyCode::LeftArrow, 276, "LeftArrow", SDLK_LEFT},
    {KeyCode::F1, 282, "F1", SDLK_F1},
    {KeyCode::F12, 293, "F12", SDLK_F12},
    {KeyCode::F15, 296, "F15", SDLK_F15},
    {KeyCode::RightShift, 303, "RightShift", SDLK_RSHIFT},
    {KeyCode::LeftControl, 306, "LeftControl", SDLK_LCTRL},
    {KeyCode::LeftAlt, 308, "LeftAlt", SDLK_LALT},
    {KeyCode::Menu, 319, "Menu", SDLK_APPLICATION},
};

TEST(KeyCodeTest, StoredCodesNamesAndSdlKeysAgree) {
  for (const StoredKey& k : kStoredKeys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(static_cast<int32_t>(k.key), k.code);
    EXPECT_EQ(KeyName(k.key), k.name);
    EXPECT_EQ(KeyFromName(k.name), k.key);
    EXPECT_EQ(KeyFromSdl(k.sdl), k.key);
  }
}

TEST(KeyCodeTest, CodeZeroIsNoneAndUnknownCodesShowTheirNumber) {
  EXPECT_EQ(KeyName(KeyCode::None), "None");
  EXPECT_EQ(KeyFromName("None"), KeyCode::None);
  // No key has code 400, so the name falls back to the number in decimal.
  EXPECT_EQ(KeyName(static_cast<KeyCode>(400)), "400");
  // Names match exactly, including case and spaces. A failed lookup is nullopt, which differs from
  // None, a name that can be read.
  EXPECT_EQ(KeyFromName("Left Shift"), std::nullopt);
  EXPECT_EQ(KeyFromName("space"), std::nullopt);
  EXPECT_EQ(KeyFromSdl(SDLK_AUDIOPLAY), KeyCode::None);
  EXPECT_EQ(KeyFromSdl(0), KeyCode::None);
}

// Every row: a one-word name that reads back to its code, a code below the
// keyboard state's limit, and an SDL key that gives back the same code.
TEST(KeyCodeTest, EveryRowReadsBack) {
  struct Row {
    const char* name;
    int32_t code;
    int32_t sdl;
  };
  // The rows are expanded from GAME_KEY_CODES, so a key added there is covered without a change
  // here. Two rows sharing a code would fail, as KeyName can give back only one of their names.
  const Row rows[] = {
#define GAME_KEY_TEST_ROW(name, code, sdl) {#name, code, static_cast<int32_t>(sdl)},
      GAME_KEY_CODES(GAME_KEY_TEST_ROW)
#undef GAME_KEY_TEST_ROW
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto key = static_cast<KeyCode>(r.code);
    EXPECT_EQ(KeyName(key), r.name);
    EXPECT_EQ(std::string(r.name).find(' '), std::string::npos);
    EXPECT_EQ(KeyFromName(r.name), key);
    EXPECT_GT(r.code, 0);
    EXPECT_LE(r.code, kMaxKeyCode);
    // An sdl of 0 means the row has no SDL key; KeyFromSdl(0) is None and could not match.
    if (r.sdl != 0) {
      EXPECT_EQ(KeyFromSdl(r.sdl), key);
    }
  }
}

}  // namespace
}  // namespace engine
