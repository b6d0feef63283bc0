#pragma once
// Conversions between UTF-8 and UTF-16.
#include "engine/crypto/CryptoError.h"

namespace engine {

class Utf {
 public:
  // Throws CryptoError on malformed UTF-8: bad lead or continuation bytes,
  // truncated sequences, overlong forms, encoded surrogates, values above
  // U+10FFFF.
  static std::u16string ToUtf16(std::string_view utf8);
  // Throws CryptoError on a surrogate that is not part of a pair.
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace engine
