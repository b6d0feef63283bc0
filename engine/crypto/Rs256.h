#pragma once
// RS256: RSASSA-PKCS1-v1_5 signatures with SHA-256, as signed web tokens
// carry them; the public key given by its modulus and exponent (the "n"
// and "e" of a published key set, unsigned big-endian bytes).
#include "engine/crypto/CryptoError.h"

namespace engine {

class Rs256 {
 public:
  // Whether `signature` signs `message` under the key. A key that cannot be
  // used (empty, an even modulus, shorter than 2048 bits) throws CryptoError;
  // a bad signature is false, never an error.
  static bool Verify(ByteView modulus, ByteView exponent, ByteView message, ByteView signature);
  static constexpr int kMinimumKeyBits = 2048;
};

}  // namespace engine
