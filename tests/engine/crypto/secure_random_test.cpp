/*
 * Checks random output by its shape and size, and by two draws in a row being different.
 */
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <regex>

namespace engine {
namespace {

TEST(SecureRandomTest, GuidIsThirtyTwoLowercaseHexDigitsOfVersionFour) {
  // The parts add up to 12 + 1 + 3 + 1 + 15 = 32 digits, with no dashes.
  const std::regex form("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
  std::string a = SecureRandom::NewGuid();
  std::string b = SecureRandom::NewGuid();
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_TRUE(std::regex_match(b, form)) << b;
  EXPECT_NE(a, b);
}

TEST(SecureRandomTest, BytesHaveTheAskedSizeAndDiffer) {
  EXPECT_TRUE(SecureRandom::GetBytes(0).empty());
  Bytes a = SecureRandom::GetBytes(32);
  ASSERT_EQ(a.size(), 32u);
  EXPECT_NE(a, SecureRandom::GetBytes(32));
}

}  // namespace
}  // namespace engine
