/*
 * Turns the key table of KeyCode.h into three hash maps, built together on the first lookup and
 * only read afterwards. The lookups in both directions go through that one shared index, so names,
 * codes and SDL symbols come from the same rows.
 */
#include "engine/input/KeyCode.h"

#include <SDL_keycode.h>

#include <unordered_map>

namespace engine {
namespace {

struct KeyRow {
  KeyCode code;
  std::string_view name;
  int32_t sdl;
};

constexpr KeyRow kKeys[] = {
    {KeyCode::None, "None", 0},
#define GAME_KEY_ROW(name, code, sdl) {KeyCode::name, #name, static_cast<int32_t>(sdl)},
    GAME_KEY_CODES(GAME_KEY_ROW)
#undef GAME_KEY_ROW
};

struct KeyIndex {
  std::unordered_map<int32_t, std::string_view> names;
  std::unordered_map<std::string_view, KeyCode> byName;
  std::unordered_map<int32_t, KeyCode> bySdl;
  KeyIndex() {
    for (const KeyRow& k : kKeys) {
      // emplace keeps the first row when a key repeats, so an earlier row of the table wins.
      names.emplace(static_cast<int32_t>(k.code), k.name);
      byName.emplace(k.name, k.code);
      // Rows with 0, such as RightMeta, can be found by name or code but not by an SDL symbol.
      if (k.sdl != 0) bySdl.emplace(k.sdl, k.code);
    }
  }
};

const KeyIndex& Index() {
  static const KeyIndex index;
  return index;
}

}  // namespace

std::string KeyName(KeyCode key) {
  const auto& names = Index().names;
  auto it = names.find(static_cast<int32_t>(key));
  return it != names.end() ? std::string(it->second) : std::to_string(static_cast<int32_t>(key));
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  const auto& byName = Index().byName;
  auto it = byName.find(name);
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

KeyCode KeyFromSdl(int32_t sdlKey) {
  const auto& bySdl = Index().bySdl;
  auto it = bySdl.find(sdlKey);
  return it != bySdl.end() ? it->second : KeyCode::None;
}

}  // namespace engine
