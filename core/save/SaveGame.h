#pragma once
// The scrambled local store: every value the game keeps on the device goes
// through here into the preferences store, scrambled with a cipher derived
// from its own storage key.
#include <optional>
#include <string>

namespace game {

class SaveGame {
 public:
  // Scrambles `data` and stores it under `key`; flushes the store unless
  // `temp`. On failure logs the error and stores nothing (the old value stays).
  static void SaveData(const std::string& data, const std::string& key, bool temp);
  // The plain text under `key`, or no value (with an error logged) when the
  // key is absent or its value cannot be unscrambled.
  static std::optional<std::string> LoadData(const std::string& key);

  // The stored form of `data` under `key`, without touching the store.
  static std::string Scramble(const std::string& data, const std::string& key);
  static std::string Unscramble(const std::string& stored, const std::string& key);
};

}  // namespace game
