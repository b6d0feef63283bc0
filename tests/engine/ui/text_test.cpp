/*
 * Checks that Text counts characters and splits its content into lines by width, on Text objects
 * used without a scene.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

using TextTest = EngineTest;

TEST_F(TextTest, LengthCountsCharactersNotBytes) {
  Text t;
  // In UTF-8 "Équiper" takes 8 bytes and "日本" takes 6, so a byte count would fail.
  for (auto [text, length] : {std::pair{"", 0}, {"LeftShift", 9}, {"Équiper", 7}, {"日本", 2}}) {
    t.text = text;
    EXPECT_EQ(t.Length(), length) << text;
  }
}

TEST_F(TextTest, LinesBreakAtTheWidthBetweenWordsAndAtNewLines) {
  Graphics& g = Graphics::Get();
  // Measuring the text keeps the expected breaks independent of the font's real widths.
  const float oneTwo = g.MeasureText("one two", 20).x;
  Text t;
  t.text = "one two three\nfour";
  EXPECT_EQ(t.Lines(20, oneTwo + 1), (std::vector<std::string>{"one two", "three", "four"}));
  // A width of 0 means no limit, leaving only the newline to break.
  EXPECT_EQ(t.Lines(20, 0), (std::vector<std::string>{"one two three", "four"}));
  t.text = "unbreakable word";
  EXPECT_EQ(t.Lines(20, 5), (std::vector<std::string>{"unbreakable", "word"}));
  t.wrap = false;
  EXPECT_EQ(t.Lines(20, 5), (std::vector<std::string>{"unbreakable word"}));
}

}  // namespace
}  // namespace engine::test
