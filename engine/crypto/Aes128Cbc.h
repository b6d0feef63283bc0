#pragma once
// AES-128 in CBC mode with PKCS#7 padding.
#include "engine/crypto/CryptoError.h"

namespace engine {

class Aes128Cbc {
 public:
  // key and iv must be 16 bytes each.
  static Bytes Encrypt(ByteView key, ByteView iv, ByteView plain);
  // Throws CryptoError when the ciphertext is empty, not a whole number of
  // blocks, or its padding does not check.
  static Bytes Decrypt(ByteView key, ByteView iv, ByteView cipher);
};

}  // namespace engine
