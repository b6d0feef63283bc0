#pragma once
// Message digests.
#include <array>

#include "engine/crypto/CryptoError.h"

namespace engine {

class Hash {
 public:
  static std::array<std::uint8_t, 16> Md5(ByteView data);
  static std::array<std::uint8_t, 32> Sha256(ByteView data);
};

}  // namespace engine
