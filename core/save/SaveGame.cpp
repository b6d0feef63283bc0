#include "core/save/SaveGame.h"

#include <algorithm>
#include <type_traits>

#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/Utf.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"

namespace game {
using namespace engine;

namespace {

bool IsAscii(std::string_view s) {
  unsigned char any = 0;
  for (char c : s) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// XOR of each UTF-16 unit of `text` with the key's unit at the same
// position, the key repeating; UTF-8 in and out. Its own inverse.
std::string Mix(std::string_view text, const std::string& key) {
  if (key.empty() && !text.empty()) throw CryptoError("empty storage key");
  // Unit i takes key unit i mod L, walked one key length at a time.
  auto mix = [](auto& units, const auto& k) {
    using Unit = std::remove_reference_t<decltype(units[0])>;
    for (std::size_t start = 0; start < units.size(); start += k.size()) {
      const std::size_t n = std::min(k.size(), units.size() - start);
      for (std::size_t j = 0; j < n; ++j) units[start + j] = static_cast<Unit>(units[start + j] ^ k[j]);
    }
  };
  // All ASCII: every byte is one unit and stays ASCII, so bytes stand for units.
  if (IsAscii(key) && IsAscii(text)) {
    std::string out(text);
    mix(out, key);
    return out;
  }
  std::u16string units = Utf::ToUtf16(text);
  mix(units, Utf::ToUtf16(key));
  return Utf::ToUtf8(units);
}

// MD5 of the key's UTF-8 bytes: both the AES key and the IV.
std::array<std::uint8_t, 16> CipherKey(const std::string& key) { return Hash::Md5(AsBytes(key)); }

}  // namespace

std::string SaveGame::Scramble(const std::string& data, const std::string& key) {
  std::string mixed = Mix(data, key);
  auto cipher = CipherKey(key);
  return Base64::Encode(Aes128Cbc::Encrypt(cipher, cipher, AsBytes(mixed)));
}

std::string SaveGame::Unscramble(const std::string& stored, const std::string& key) {
  auto cipher = CipherKey(key);
  Bytes mixed = Aes128Cbc::Decrypt(cipher, cipher, Base64::Decode(stored));
  return Mix(AsText(mixed), key);
}

void SaveGame::SaveData(const std::string& data, const std::string& key, bool temp) {
  try {
    Preferences::SetString(key, Scramble(data, key));
    if (!temp) Preferences::Save();
  } catch (const std::exception& e) {
    Log::Error("SaveGame.SaveData {}: {}", key, e.what());
  }
}

std::optional<std::string> SaveGame::LoadData(const std::string& key) {
  try {
    if (!Preferences::HasKey(key)) throw std::runtime_error("no value stored");
    return Unscramble(Preferences::GetString(key), key);
  } catch (const std::exception& e) {
    Log::Error("SaveGame.LoadData {}: {}", key, e.what());
    return std::nullopt;
  }
}

}  // namespace game
