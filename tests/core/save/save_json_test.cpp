/*
 * Checks the JSON layer on a made-up record that has one field of each supported kind. The records
 * list their fields once, in Fields, and that list drives both Write and Read. Writing must give
 * compact text in the listed order, and reading must restore values exactly, treat missing members
 * as zero, and throw on text that does not fit.
 */
#include "core/save/SaveJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>

namespace game {
namespace {

using engine::Vector2;

// The values are sparse because enums are stored as their numbers, not as names or positions.
enum class Kind { None = 0, Far = 50, Near = 430 };

struct Inner {
  int count = 7;
  std::vector<int> values{1, 2};
  // Calls f with each stored name and a reference to its member, so a read can assign through it.
  // The order of the calls is the order in the text.
  template <typename F>
  void Fields(F& f) {
    f("count", count);
    f("values", values);
  }
};

// Every kind of field the records use, each with a non-zero default so that
// a default that leaks into a read shows.
struct Sample {
  bool flag = true;
  int small = 100;
  std::int64_t big = -1;
  float ratio = 1.5f;
  std::string text = "default";
  Kind kind = Kind::Far;
  Vector2 at{-4, -2.2f};
  std::vector<Inner> inners{Inner{}};
  Inner one;
  template <typename F>
  void Fields(F& f) {
    f("flag", flag);
    f("small", small);
    f("big", big);
    f("ratio", ratio);
    f("text", text);
    f("kind", kind);
    f("at", at);
    f("inners", inners);
    f("one", one);
  }
};

TEST(SaveJsonTest, WritesMembersInOrderWithoutSpaces) {
  EXPECT_EQ(SaveJson::Write(Sample{}),
            R"({"flag":true,"small":100,"big":-1,"ratio":1.5,"text":"default","kind":50,)"
            R"("at":{"x":-4,"y":-2.2},"inners":[{"count":7,"values":[1,2]}],"one":{"count":7,"values":[1,2]}})");
  Sample s;
  s.flag = false;
  s.big = INT64_MIN;
  // The space after \x01 ends the hex escape, which would otherwise take in following hex digits.
  // The text covers a quote, a backslash, a newline, a control character and two UTF-8 bytes that
  // must pass through unescaped.
  s.text = "q\"b\\s\n\x01 Zo\xc3\xab";
  s.inners.clear();
  s.one.values.clear();
  s.kind = Kind::Near;
  EXPECT_EQ(SaveJson::Write(s),
            R"({"flag":false,"small":100,"big":-9223372036854775808,"ratio":1.5,"text":"q\"b\\s\n\u0001 Zo)"
            "\xc3\xab"
            R"(","kind":430,"at":{"x":-4,"y":-2.2},"inners":[],"one":{"count":7,"values":[]}})");
}

TEST(SaveJsonTest, FloatsAndLongIntegersReadBackExactly) {
  const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -2.2f, 30.5f, -3.45f, 259.5f, 1e-7f, FLT_MIN,
                          FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 16777217.0f, 123456.789f};
  for (float value : floats) {
    Sample s;
    s.ratio = value;
    s.at = {value, -value};
    Sample back = SaveJson::Read<Sample>(SaveJson::Write(s));
    // Bits are compared because -0.0f == 0.0f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.ratio), std::bit_cast<std::uint32_t>(value)) << SaveJson::Write(s);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.at.y), std::bit_cast<std::uint32_t>(-value));
  }
  // The last value is 2^53 + 1, which a double cannot hold, so a detour through double would
  // return a different number.
  for (std::int64_t value : {INT64_MIN, INT64_MAX, std::int64_t{356400}, std::int64_t{1} << 53 | 1}) {
    Sample s;
    s.big = value;
    EXPECT_EQ(SaveJson::Read<Sample>(SaveJson::Write(s)).big, value);
  }
}

TEST(SaveJsonTest, AbsentAndNullMembersReadAsZeroNotAsDefaults) {
  // The null inside the array still makes an element, so two are expected, and the first has count
  // 0 instead of 7 because its text omits it.
  Sample s = SaveJson::Read<Sample>(R"({"small":5,"text":null,"inners":[{"values":[3]},null]})");
  EXPECT_EQ(s.small, 5);
  EXPECT_FALSE(s.flag);
  EXPECT_EQ(s.big, 0);
  EXPECT_EQ(s.ratio, 0.0f);
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.kind, Kind::None);
  EXPECT_EQ(s.at, (Vector2{0, 0}));
  ASSERT_EQ(s.inners.size(), 2u);
  EXPECT_EQ(s.inners[0].count, 0);
  EXPECT_EQ(s.inners[0].values, std::vector<int>{3});
  EXPECT_EQ(s.inners[1].count, 0);
  EXPECT_TRUE(s.inners[1].values.empty());
  EXPECT_EQ(s.one.count, 0);
  EXPECT_TRUE(s.one.values.empty());
}

TEST(SaveJsonTest, ReadsAnyOrderAnyNumberFormAndIgnoresUnknownMembers) {
  // Fractions and exponents are accepted for integers when the value is whole: 4.3e2 is 430 (Near)
  // and 3.725e3 is 3725.
  Sample s = SaveJson::Read<Sample>(
      R"({ "one" : {"count":2.0}, "at":{"y":1e1,"x":-0.5}, "kind":4.3e2, "small":3.725e3,)"
      R"( "big":-9223372036854775808, "extra":[1,{"a":2}], "ratio":2, "flag":true })");
  EXPECT_EQ(s.one.count, 2);
  EXPECT_EQ(s.at, (Vector2{-0.5f, 10.0f}));
  EXPECT_EQ(s.kind, Kind::Near);
  EXPECT_EQ(s.small, 3725);
  EXPECT_EQ(s.big, INT64_MIN);
  EXPECT_EQ(s.ratio, 2.0f);
  EXPECT_TRUE(s.flag);
}

TEST(SaveJsonTest, RejectsWhatIsNoRecord) {
  const char* bad[] = {
      "",
      "{\"small\":1",             // cut short
      "[1,2]",                    // not an object
      "\"text\"",
      R"({"small":1.5})",         // not integral
      R"({"small":2147483648})",  // beyond 32 bits
      R"({"small":-2147483649.0})",
      R"({"big":9223372036854775808})",
      R"({"big":9.3e18})",
      R"({"flag":1})",
      R"({"text":5})",
      R"({"ratio":"1"})",
      R"({"at":[1,2]})",
      R"({"inners":{}})",
      R"({"inners":[5]})",
      R"({"one":[]})",
      "{\"text\":\"\xff\"}",      // not UTF-8
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(SaveJson::Read<Sample>(text), SaveJsonError);
  }
  // The lowest 32-bit value is still in range, even when written with a fraction; the list above
  // holds the number just below it.
  EXPECT_EQ(SaveJson::Read<Sample>(R"({"small":-2147483648.0})").small, INT32_MIN);
}

}  // namespace
}  // namespace game
