#include "core/save/SaveGame.h"

#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/Utf.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"

namespace game {
using namespace engine;

namespace {

// XOR of each UTF-16 unit with the key's unit at the same position, the key
// repeating. Its own inverse.
std::u16string Mix(std::u16string text, const std::string& key) {
  std::u16string k = Utf::ToUtf16(key);
  if (k.empty() && !text.empty()) throw CryptoError("empty storage key");
  for (std::size_t i = 0, j = 0; i < text.size(); ++i, j = j + 1 == k.size() ? 0 : j + 1) {
    text[i] = static_cast<char16_t>(text[i] ^ k[j]);  // k[i mod k.size()]
  }
  return text;
}

// MD5 of the key's UTF-8 bytes: both the AES key and the IV.
std::array<std::uint8_t, 16> CipherKey(const std::string& key) { return Hash::Md5(AsBytes(key)); }

}  // namespace

std::string SaveGame::Scramble(const std::string& data, const std::string& key) {
  std::string mixed = Utf::ToUtf8(Mix(Utf::ToUtf16(data), key));
  auto cipher = CipherKey(key);
  return Base64::Encode(Aes128Cbc::Encrypt(cipher, cipher, AsBytes(mixed)));
}

std::string SaveGame::Unscramble(const std::string& stored, const std::string& key) {
  auto cipher = CipherKey(key);
  Bytes mixed = Aes128Cbc::Decrypt(cipher, cipher, Base64::Decode(stored));
  return Utf::ToUtf8(Mix(Utf::ToUtf16(AsText(mixed)), key));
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
