/*
 * Converts text between UTF-8 and UTF-16 in both directions and expects CryptoError, not a
 * replacement character, when either form is malformed.
 */
#include "engine/crypto/Utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UtfTest, RoundTripsEveryEncodedLength) {
  // a (1 byte), e-acute (2), euro sign (3), U+1F600 (4, a surrogate pair), NUL.
  const std::string utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\0z", 12);
  // The explicit lengths, 12 bytes and 7 units, keep the NUL and the z after it; without them the
  // string would end at the NUL.
  const std::u16string utf16(u"a\u00e9\u20ac\xd83d\xde00\0z", 7);
  EXPECT_EQ(Utf::ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf::ToUtf8(utf16), utf8);
  EXPECT_EQ(Utf::ToUtf16(""), u"");
  EXPECT_EQ(Utf::ToUtf8(u"\U0010FFFF"), "\xf4\x8f\xbf\xbf");
}

TEST(UtfTest, LongAsciiRunsBetweenOtherCharacters) {
  std::string utf8;
  std::u16string utf16;
  for (int i = 0; i < 40; ++i) {
    // The run lengths cycle through 0 to 10 and 0 to 4, so the longer characters fall at many
    // offsets: i = 12 gives one x and two y.
    utf8 += std::string(static_cast<std::size_t>(i % 11), 'x') + "\xc3\xa9" + std::string(static_cast<std::size_t>(i % 5), 'y') +
            "\xf0\x9f\x98\x80";
    utf16 += std::u16string(static_cast<std::size_t>(i % 11), u'x') + u"\u00e9" +
             std::u16string(static_cast<std::size_t>(i % 5), u'y') + u"\xd83d\xde00";
  }
  EXPECT_EQ(Utf::ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf::ToUtf8(utf16), utf8);
  // The fault sits behind ten ASCII characters, so it must be found even at the end of a plain
  // run.
  EXPECT_THROW(Utf::ToUtf16("abcdefghij\xff"), CryptoError);
  EXPECT_THROW(Utf::ToUtf8(u"abcdefghij\xd83d"), CryptoError);
}

TEST(UtfTest, RejectsMalformedUtf8) {
  const char* bad[] = {
      "\x80",              // lone continuation byte
      "\xff",              // never a lead byte
      "\xe2\x82",          // truncated
      "\xc3\x28",          // bad continuation
      "\xc0\xaf",          // overlong '/'
      "\xe0\x80\xaf",      // overlong '/'
      "\xed\xa0\x80",      // encoded surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
  };
  for (const char* text : bad) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_THROW(Utf::ToUtf16(text), CryptoError);
  }
}

TEST(UtfTest, RejectsUnpairedSurrogates) {
  // A high surrogate at the end, a high one followed by an ordinary character, and a low one with
  // nothing before it.
  for (std::u16string text : {std::u16string(u"\xd83d"), std::u16string(u"\xd83dx"), std::u16string(u"\xde00")}) {
    EXPECT_THROW(Utf::ToUtf8(text), CryptoError);
  }
}

}  // namespace
}  // namespace engine
