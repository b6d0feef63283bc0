#pragma once
// Cryptographically strong random bytes and GUIDs.
#include "engine/crypto/CryptoError.h"

namespace engine {

class SecureRandom {
 public:
  // Throws CryptoError if the system source fails.
  static Bytes GetBytes(std::size_t count);
  // A random (version 4) GUID as 32 lowercase hexadecimal digits, without
  // separators or braces.
  static std::string NewGuid();
};

}  // namespace engine
