#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// RFC 4648 section 10, plus bytes that use '+' and '/'.
const std::pair<std::string, std::string> kVectors[] = {
    {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
    {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"}, {std::string("\0\0", 2), "AAA="},
};

TEST(Base64Test, KnownVectorsBothWays) {
  for (const auto& [plain, encoded] : kVectors) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
    EXPECT_EQ(AsText(Base64::Decode(encoded)), plain);
  }
}

TEST(Base64Test, DecodeRejectsAnythingButCanonicalPaddedText) {
  const char* bad[] = {
      "Zg",        // no padding
      "Zg=",       // short padding
      "Zm9v\n",    // white space
      "Zm 9v",     // white space inside
      "Zm9v====",  // a group of padding only
      "Z===",      // one character in the last group
      "Zg==Zm9v",  // padding before the end
      "Zm=v",      // padding inside a group
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Zm9-",      // URL-safe alphabet
      "Zm9_",
      "Zm9\x80",   // non-ASCII
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Base64::Decode(text), CryptoError);
  }
}

// The URL-safe form of web tokens and PKCE: "-" and "_", no padding.
TEST(Base64UrlTest, KnownVectorsBothWaysAndTheVerifierChallenge) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff\xbf", "-_-_"}, {"\xfb\xf0", "-_A"}};
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64Url::Encode(AsBytes(plain)), encoded);
    EXPECT_EQ(AsText(Base64Url::Decode(encoded)), plain);
  }
}

TEST(Base64UrlTest, DecodeRejectsPaddingTheOtherAlphabetAndStrayBits) {
  for (const char* text : {"Zg==", "Zm9v+", "Zm9/", "Z", "Zh", "Zm9", "Zm 9v", "Zm9v\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Base64Url::Decode(text), CryptoError);
  }
}

}  // namespace
}  // namespace engine
