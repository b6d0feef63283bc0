/*
 * Converts bytes to and from Base64, both the padded standard form and the unpadded URL form. The
 * URL functions only translate characters and padding and leave the bit work to the standard pair.
 * Decoding is strict, so in each form a byte string has exactly one text that is accepted.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet map to -1. That includes '=', so padding anywhere but at the end
// is refused as an invalid character.
constexpr std::array<int, 256> MakeReverse() {
  std::array<int, 256> r{};
  for (int& v : r) v = -1;
  for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = i;
  return r;
}
constexpr std::array<int, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(ByteView data) {
  // Filled with '=' beforehand, so a short last group writes only its digits: 4 bytes give (4 + 2)
  // / 3 * 4 = 8 characters, the last two still '='.
  std::string out((data.size() + 2) / 3 * 4, '=');
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3, o += 4) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    o[0] = kAlphabet[(v >> 18) & 63];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
  }
  std::size_t rest = data.size() - i;
  if (rest > 0) {
    std::uint32_t v = data[i] << 16;
    if (rest == 2) v |= data[i + 1] << 8;
    o[0] = kAlphabet[(v >> 18) & 63];
    o[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

Bytes Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw CryptoError("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
  int pad = 0;
  if (!text.empty()) pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
  Bytes out(text.size() / 4 * 3 - static_cast<std::size_t>(pad));
  std::uint8_t* o = out.data();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int digits = i + 4 == text.size() ? 4 - pad : 4;
    std::uint32_t v = 0;
    for (int j = 0; j < digits; ++j) {
      int d = kReverse[static_cast<unsigned char>(text[i + j])];
      if (d < 0) throw CryptoError("invalid Base64 character at " + std::to_string(i + j));
      v |= static_cast<std::uint32_t>(d) << (18 - 6 * j);
    }
    // Two digits carry 12 bits for one byte, three carry 18 for two, and the bits left over must
    // be zero. "TQ==" decodes to "M"; "TR==" would give the same byte and is refused.
    if ((pad == 1 && digits == 3 && (v & 0xFF) != 0) || (pad == 2 && digits == 2 && (v & 0xFFFF) != 0)) {
      throw CryptoError("non-zero trailing bits in Base64");
    }
    *o++ = static_cast<std::uint8_t>(v >> 16);
    if (digits > 2) *o++ = static_cast<std::uint8_t>(v >> 8);
    if (digits > 3) *o++ = static_cast<std::uint8_t>(v);
  }
  return out;
}

std::string Base64Url::Encode(ByteView data) {
  std::string out = Base64::Encode(data);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& ch : out) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
  return out;
}

Bytes Base64Url::Decode(std::string_view text) {
  // A remainder of 1 would be a single 6-bit digit, too little for a byte.
  if (text.size() % 4 == 1) throw CryptoError("Base64url length " + std::to_string(text.size()) + " cannot be whole bytes");
  std::string standard(text);
  for (std::size_t i = 0; i < standard.size(); ++i) {
    char& ch = standard[i];
    // Tested before the translation, which would otherwise let the standard characters through.
    if (ch == '+' || ch == '/' || ch == '=') throw CryptoError("invalid Base64url character at " + std::to_string(i));
    ch = ch == '-' ? '+' : ch == '_' ? '/' : ch;
  }
  // The outer % 4 keeps whole groups unpadded: length 6 gets two '=', length 8 none.
  standard.append((4 - standard.size() % 4) % 4, '=');
  return Base64::Decode(standard);
}

}  // namespace engine
