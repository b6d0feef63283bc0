#pragma once
// Base64 with the standard alphabet and '=' padding (RFC 4648, section 4).
#include "engine/crypto/CryptoError.h"

namespace engine {

class Base64 {
 public:
  static std::string Encode(ByteView data);
  // Strict: the length must be a multiple of four, only the standard
  // alphabet, padding only at the end, no white space, and the unused bits
  // of the last group must be zero. Anything else throws CryptoError.
  static Bytes Decode(std::string_view text);
};

// The URL-safe alphabet ("-" and "_" for "+" and "/") without padding
// (RFC 4648, section 5), as web tokens and PKCE use it.
class Base64Url {
 public:
  static std::string Encode(ByteView data);
  // Strict as Base64::Decode, in the URL-safe alphabet, without "=": a
  // length of 1 modulo 4, a character of another alphabet or set unused
  // bits throw CryptoError.
  static Bytes Decode(std::string_view text);
};

}  // namespace engine
