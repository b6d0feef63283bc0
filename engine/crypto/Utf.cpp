#include "engine/crypto/Utf.h"

#include <cstring>

namespace engine {
namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::uint64_t LoadWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

[[noreturn]] void Fail(const char* what, std::size_t at) {
  throw CryptoError(std::string(what) + " at offset " + std::to_string(at));
}

}  // namespace

std::u16string Utf::ToUtf16(std::string_view s) {
  std::u16string out(s.size(), u'\0');  // never more units than bytes
  char16_t* o = out.data();
  for (std::size_t i = 0; i < s.size();) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= s.size() && (LoadWord(s.data() + i) & 0x8080808080808080ull) == 0) {
      for (int k = 0; k < 8; ++k) *o++ = static_cast<unsigned char>(s[i + k]);
      i += 8;
    }
    if (i == s.size()) break;
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      *o++ = b;
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      Fail("invalid UTF-8 lead byte", i);
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) Fail("truncated UTF-8 sequence", i);
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) Fail("invalid UTF-8 continuation byte", i + k);
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min) Fail("overlong UTF-8 sequence", i);
    if (IsHigh(cp) || IsLow(cp)) Fail("UTF-8 encoded surrogate", i);
    if (cp > 0x10FFFF) Fail("UTF-8 value above U+10FFFF", i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string Utf::ToUtf8(std::u16string_view s) {
  std::string out(s.size() * 3, '\0');  // at most three bytes per unit
  char* o = out.data();
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Runs of ASCII, four units at a time.
    while (i + 4 <= s.size() && ((s[i] | s[i + 1] | s[i + 2] | s[i + 3]) & 0xFF80) == 0) {
      for (int k = 0; k < 4; ++k) *o++ = static_cast<char>(s[i + k]);
      i += 4;
    }
    if (i == s.size()) break;
    char32_t cp = s[i];
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
      continue;
    }
    if (IsHigh(cp)) {
      if (i + 1 >= s.size() || !IsLow(s[i + 1])) Fail("unpaired high surrogate", i);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (IsLow(cp)) {
      Fail("unpaired low surrogate", i);
    }
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace engine
