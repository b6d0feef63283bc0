/*
 * Defines the key codes from one macro table that is expanded wherever a list of keys is needed:
 * here into the enumerators, and in KeyCode.cpp into the rows behind the lookups. A window key
 * press goes from its SDL symbol through KeyFromSdl to a code, while text such as a key name goes
 * through KeyFromName; KeyName leads back from a code to text. Adding a key therefore takes one
 * new row, and the enumerator, the name and the SDL mapping follow from it. The table itself is
 * plain preprocessor text, so including this header needs no SDL header as long as the third
 * column is not expanded.
 */
#pragma once
// Keyboard key codes as the game stores them (its saved key bindings): the
// classic key-symbol numbering, where the printable keys carry their ASCII
// value (letters as lower case, A = 97) and the others sit from 256 up
// (arrows 273-276, F1 = 282, LeftShift = 304). Every code has one name of
// one word, the one the key hints show and size themselves by.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// GAME_KEY(name, code, SDL2 key): the one table of keys. The third column names
// the SDL2 key that produces the code (0 when no SDL2 key does); only the
// SDL side (KeyCode.cpp and its test) reads it.
#define GAME_KEY_CODES(GAME_KEY)                            \
  GAME_KEY(Backspace, 8, SDLK_BACKSPACE)                    \
  GAME_KEY(Tab, 9, SDLK_TAB)                                \
  GAME_KEY(Clear, 12, SDLK_CLEAR)                           \
  GAME_KEY(Return, 13, SDLK_RETURN)                         \
  GAME_KEY(Pause, 19, SDLK_PAUSE)                           \
  GAME_KEY(Escape, 27, SDLK_ESCAPE)                         \
  GAME_KEY(Space, 32, SDLK_SPACE)                           \
  GAME_KEY(Exclaim, 33, SDLK_EXCLAIM)                       \
  GAME_KEY(DoubleQuote, 34, SDLK_QUOTEDBL)                  \
  GAME_KEY(Hash, 35, SDLK_HASH)                             \
  GAME_KEY(Dollar, 36, SDLK_DOLLAR)                         \
  GAME_KEY(Percent, 37, SDLK_PERCENT)                       \
  GAME_KEY(Ampersand, 38, SDLK_AMPERSAND)                   \
  GAME_KEY(Quote, 39, SDLK_QUOTE)                           \
  GAME_KEY(LeftParen, 40, SDLK_LEFTPAREN)                   \
  GAME_KEY(RightParen, 41, SDLK_RIGHTPAREN)                 \
  GAME_KEY(Asterisk, 42, SDLK_ASTERISK)                     \
  GAME_KEY(Plus, 43, SDLK_PLUS)                             \
  GAME_KEY(Comma, 44, SDLK_COMMA)                           \
  GAME_KEY(Minus, 45, SDLK_MINUS)                           \
  GAME_KEY(Period, 46, SDLK_PERIOD)                         \
  GAME_KEY(Slash, 47, SDLK_SLASH)                           \
  GAME_KEY(Digit0, 48, SDLK_0)                              \
  GAME_KEY(Digit1, 49, SDLK_1)                              \
  GAME_KEY(Digit2, 50, SDLK_2)                              \
  GAME_KEY(Digit3, 51, SDLK_3)                              \
  GAME_KEY(Digit4, 52, SDLK_4)                              \
  GAME_KEY(Digit5, 53, SDLK_5)                              \
  GAME_KEY(Digit6, 54, SDLK_6)                              \
  GAME_KEY(Digit7, 55, SDLK_7)                              \
  GAME_KEY(Digit8, 56, SDLK_8)                              \
  GAME_KEY(Digit9, 57, SDLK_9)                              \
  GAME_KEY(Colon, 58, SDLK_COLON)                           \
  GAME_KEY(Semicolon, 59, SDLK_SEMICOLON)                   \
  GAME_KEY(Less, 60, SDLK_LESS)                             \
  GAME_KEY(Equals, 61, SDLK_EQUALS)                         \
  GAME_KEY(Greater, 62, SDLK_GREATER)                       \
  GAME_KEY(Question, 63, SDLK_QUESTION)                     \
  GAME_KEY(At, 64, SDLK_AT)                                 \
  GAME_KEY(LeftBracket, 91, SDLK_LEFTBRACKET)               \
  GAME_KEY(Backslash, 92, SDLK_BACKSLASH)                   \
  GAME_KEY(RightBracket, 93, SDLK_RIGHTBRACKET)             \
  GAME_KEY(Caret, 94, SDLK_CARET)                           \
  GAME_KEY(Underscore, 95, SDLK_UNDERSCORE)                 \
  GAME_KEY(BackQuote, 96, SDLK_BACKQUOTE)                   \
  GAME_KEY(A, 97, SDLK_a)                                   \
  GAME_KEY(B, 98, SDLK_b)                                   \
  GAME_KEY(C, 99, SDLK_c)                                   \
  GAME_KEY(D, 100, SDLK_d)                                  \
  GAME_KEY(E, 101, SDLK_e)                                  \
  GAME_KEY(F, 102, SDLK_f)                                  \
  GAME_KEY(G, 103, SDLK_g)                                  \
  GAME_KEY(H, 104, SDLK_h)                                  \
  GAME_KEY(I, 105, SDLK_i)                                  \
  GAME_KEY(J, 106, SDLK_j)                                  \
  GAME_KEY(K, 107, SDLK_k)                                  \
  GAME_KEY(L, 108, SDLK_l)                                  \
  GAME_KEY(M, 109, SDLK_m)                                  \
  GAME_KEY(N, 110, SDLK_n)                                  \
  GAME_KEY(O, 111, SDLK_o)                                  \
  GAME_KEY(P, 112, SDLK_p)                                  \
  GAME_KEY(Q, 113, SDLK_q)                                  \
  GAME_KEY(R, 114, SDLK_r)                                  \
  GAME_KEY(S, 115, SDLK_s)                                  \
  GAME_KEY(T, 116, SDLK_t)                                  \
  GAME_KEY(U, 117, SDLK_u)                                  \
  GAME_KEY(V, 118, SDLK_v)                                  \
  GAME_KEY(W, 119, SDLK_w)                                  \
  GAME_KEY(X, 120, SDLK_x)                                  \
  GAME_KEY(Y, 121, SDLK_y)                                  \
  GAME_KEY(Z, 122, SDLK_z)                                  \
  GAME_KEY(Delete, 127, SDLK_DELETE)                        \
  GAME_KEY(Keypad0, 256, SDLK_KP_0)                         \
  GAME_KEY(Keypad1, 257, SDLK_KP_1)                         \
  GAME_KEY(Keypad2, 258, SDLK_KP_2)                         \
  GAME_KEY(Keypad3, 259, SDLK_KP_3)                         \
  GAME_KEY(Keypad4, 260, SDLK_KP_4)                         \
  GAME_KEY(Keypad5, 261, SDLK_KP_5)                         \
  GAME_KEY(Keypad6, 262, SDLK_KP_6)                         \
  GAME_KEY(Keypad7, 263, SDLK_KP_7)                         \
  GAME_KEY(Keypad8, 264, SDLK_KP_8)                         \
  GAME_KEY(Keypad9, 265, SDLK_KP_9)                         \
  GAME_KEY(KeypadPeriod, 266, SDLK_KP_PERIOD)               \
  GAME_KEY(KeypadDivide, 267, SDLK_KP_DIVIDE)               \
  GAME_KEY(KeypadMultiply, 268, SDLK_KP_MULTIPLY)           \
  GAME_KEY(KeypadMinus, 269, SDLK_KP_MINUS)                 \
  GAME_KEY(KeypadPlus, 270, SDLK_KP_PLUS)                   \
  GAME_KEY(KeypadEnter, 271, SDLK_KP_ENTER)                 \
  GAME_KEY(KeypadEquals, 272, SDLK_KP_EQUALS)               \
  GAME_KEY(UpArrow, 273, SDLK_UP)                           \
  GAME_KEY(DownArrow, 274, SDLK_DOWN)                       \
  GAME_KEY(RightArrow, 275, SDLK_RIGHT)                     \
  GAME_KEY(LeftArrow, 276, SDLK_LEFT)                       \
  GAME_KEY(Insert, 277, SDLK_INSERT)                        \
  GAME_KEY(Home, 278, SDLK_HOME)                            \
  GAME_KEY(End, 279, SDLK_END)                              \
  GAME_KEY(PageUp, 280, SDLK_PAGEUP)                        \
  GAME_KEY(PageDown, 281, SDLK_PAGEDOWN)                    \
  GAME_KEY(F1, 282, SDLK_F1)                                \
  GAME_KEY(F2, 283, SDLK_F2)                                \
  GAME_KEY(F3, 284, SDLK_F3)                                \
  GAME_KEY(F4, 285, SDLK_F4)                                \
  GAME_KEY(F5, 286, SDLK_F5)                                \
  GAME_KEY(F6, 287, SDLK_F6)                                \
  GAME_KEY(F7, 288, SDLK_F7)                                \
  GAME_KEY(F8, 289, SDLK_F8)                                \
  GAME_KEY(F9, 290, SDLK_F9)                                \
  GAME_KEY(F10, 291, SDLK_F10)                              \
  GAME_KEY(F11, 292, SDLK_F11)                              \
  GAME_KEY(F12, 293, SDLK_F12)                              \
  GAME_KEY(F13, 294, SDLK_F13)                              \
  GAME_KEY(F14, 295, SDLK_F14)                              \
  GAME_KEY(F15, 296, SDLK_F15)                              \
  GAME_KEY(Numlock, 300, SDLK_NUMLOCKCLEAR)                 \
  GAME_KEY(CapsLock, 301, SDLK_CAPSLOCK)                    \
  GAME_KEY(ScrollLock, 302, SDLK_SCROLLLOCK)                \
  GAME_KEY(RightShift, 303, SDLK_RSHIFT)                    \
  GAME_KEY(LeftShift, 304, SDLK_LSHIFT)                     \
  GAME_KEY(RightControl, 305, SDLK_RCTRL)                   \
  GAME_KEY(LeftControl, 306, SDLK_LCTRL)                    \
  GAME_KEY(RightAlt, 307, SDLK_RALT)                        \
  GAME_KEY(LeftAlt, 308, SDLK_LALT)                         \
  GAME_KEY(RightMeta, 309, 0)                               \
  GAME_KEY(LeftMeta, 310, 0)                                \
  GAME_KEY(LeftSuper, 311, SDLK_LGUI)                       \
  GAME_KEY(RightSuper, 312, SDLK_RGUI)                      \
  GAME_KEY(AltGr, 313, SDLK_MODE)                           \
  GAME_KEY(Compose, 314, 0)                                 \
  GAME_KEY(Help, 315, SDLK_HELP)                            \
  GAME_KEY(Print, 316, SDLK_PRINTSCREEN)                    \
  GAME_KEY(SysReq, 317, SDLK_SYSREQ)                        \
  GAME_KEY(Break, 318, 0)                                   \
  GAME_KEY(Menu, 319, SDLK_APPLICATION)

// The fixed underlying type lets any int32_t be held as a KeyCode, even one without an enumerator.
// Code that switches on a key or looks it up must expect such values: KeyName, for instance, turns
// 200 into "200" because no row has that code. The numbers have gaps on purpose of the numbering,
// so looping from one enumerator to another also meets values without a name, such as 65-90,
// 123-126 and 297-299. The highest row is Menu at 319, well inside the limit of kMaxKeyCode; a new
// row has to stay within 0..511 too.
enum class KeyCode : int32_t {
  // Stands outside the table, so KeyCode.cpp adds its row by hand to make "None" a name that can
  // be looked up. KeyFromSdl returns it for a symbol it does not find, and the input step drops
  // such a key instead of injecting it. No row of the table may use code 0, or a real key would be
  // equal to None and its presses would be dropped as well.
  None = 0,
// Keeps the first two columns and drops the third: the row (Space, 32, SDLK_SPACE) becomes "Space
// = 32,". As the parameter sdl does not appear in the replacement, the SDLK_ names vanish before
// the compiler proper sees them. Each row ends in its own comma, which an enum also accepts after
// the last enumerator. The macro has to be defined before the table is expanded and is undefined
// right after it, so that it does not leak into the files that include this header.
#define GAME_KEY_ENUM(name, code, sdl) name = code,
  // The first column is both the enumerator here and, through #name in KeyCode.cpp, the text that
  // KeyName returns and KeyFromName accepts. It must therefore be a valid identifier, which is why
  // the digit keys read Digit0 to Digit9 and not 0 to 9. Renaming a row changes the text that
  // input scripts must use for the key, and changing its number gives stored bindings another
  // meaning. A repeated name does not compile, but a repeated number does: both enumerators are
  // then equal, and KeyName shows the name of the earlier row. For F1 the whole path is SDLK_F1 to
  // 282 to "F1".
  GAME_KEY_CODES(GAME_KEY_ENUM)
#undef GAME_KEY_ENUM
};

// Codes above this are no keys (the keyboard state has room for 0..kMaxKeyCode).
inline constexpr int kMaxKeyCode = 511;

// The name the game shows for a code: "Space", "LeftShift", "A", "None" for
// 0; a code outside the table shows as its number.
std::string KeyName(KeyCode key);
// The code of a name of the table ("None" included); nothing for others.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The code an SDL2 key symbol (SDL_Keycode) gives; None for keys the
// table does not know.
KeyCode KeyFromSdl(int32_t sdlKey);

}  // namespace engine
