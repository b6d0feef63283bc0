#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

namespace engine {

Bytes SecureRandom::GetBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    throw CryptoError("strong random source failed");
  }
  return out;
}

std::string SecureRandom::NewGuid() {
  Bytes b = GetBytes(16);
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return ToHex(b);
}

}  // namespace engine
