// Screen fitting: a canvas wider than 2:1 gets black side bars, shrunk
// safe-area rects and the listed rects scaled and moved to match; 2:1 or
// narrower only zeroes the bars. The two scales the touch input reads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/services/SafeArea.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;

// A canvas of exactly the screen's size (constant pixel size 1) with the
// given reference width; the side bars and the rects start as authored.
std::string FittedCanvas(float referenceWidth) {
  return R"({"objects":[{"id":1,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"},
      {"type":"CanvasScaler","uiScaleMode":0,"scaleFactor":1,"referenceResolution":[)" +
         std::to_string(referenceWidth) + R"(,1080]},
      {"type":"SafeArea","canvas":1,"rectTransformLeft":2,"rectTransformRight":3,"safe":4,"safe_1":5,
       "rectTransformDefault":[6],"rectTransformDefaultTop":[7],"rectTransformDefaultBottom":[8]}],
     "children":[
      {"id":2,"name":"Left","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,1],"sizeDelta":[50,9]}]},
      {"id":3,"name":"Right","components":[{"type":"RectTransform","anchorMin":[1,0],"anchorMax":[1,1],"sizeDelta":[50,9]}]},
      {"id":4,"name":"safe","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}],
       "children":[
        {"id":6,"name":"Default","components":[{"type":"RectTransform","anchoredPosition":[3,4]}]},
        {"id":7,"name":"Top","components":[{"type":"RectTransform","anchoredPosition":[5,7]}]},
        {"id":8,"name":"Bottom","components":[{"type":"RectTransform","anchoredPosition":[5,-7]}]}]},
      {"id":5,"name":"safe_1","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}]}]}]})";
}

struct Screen {
  const char* what;
  int width, height;
  float referenceWidth;
  float bar;         // expected width of each side bar
  float scale;       // expected scale of both safe areas; the default rect gets 1 / scale
  Vector2 top, bottom;  // expected anchored positions
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

const Screen kScreens[] = {
    {"2400 x 1000 with a reference width of 1920", 2400, 1000, 1920, 192, 1 / 1.2f, {0, 80}, {0, -80}},
    {"exactly 2:1 is unchanged but for the bars", 2000, 1000, 1920, 0, 1, {5, 7}, {5, -7}},
    {"16:9 is unchanged but for the bars", 1280, 720, 1280, 0, 1, {5, 7}, {5, -7}},
    {"3:1 with a reference width of 1280", 3000, 1000, 1280, 320, 2 / 3.0f, {0, 320 / 3.0f}, {0, -320 / 3.0f}},
};

class SafeAreaTest : public ServicesTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    options.width = GetParam().width;
    options.height = GetParam().height;
    ServicesTest::SetUp();
  }
  static RectTransform& Rect(const char* name) { return *GameObject::Find(name)->GetComponent<RectTransform>(); }
  static float ScaleX(const char* name) { return GameObject::Find(name)->transform()->localScale().x; }
};

TEST_P(SafeAreaTest, FitsTheCanvasWhenItIsCreated) {
  const Screen& s = GetParam();
  LoadSceneJson(FittedCanvas(s.referenceWidth), "Level");
  SafeArea* area = SafeArea::Instance();
  ASSERT_NE(area, nullptr);
  for (const char* bar : {"Left", "Right"}) {
    EXPECT_NEAR(Rect(bar).sizeDelta().x, s.bar, 1e-3f) << bar;
    EXPECT_EQ(Rect(bar).sizeDelta().y, 0) << bar;
  }
  EXPECT_NEAR(ScaleX("safe"), s.scale, 1e-6f);
  EXPECT_NEAR(ScaleX("safe_1"), s.scale, 1e-6f);
  EXPECT_NEAR(ScaleX("Default"), 1 / s.scale, 1e-5f);
  EXPECT_NEAR(Rect("Top").anchoredPosition().x, s.top.x, 1e-3f);
  EXPECT_NEAR(Rect("Top").anchoredPosition().y, s.top.y, 1e-3f);
  EXPECT_NEAR(Rect("Bottom").anchoredPosition().x, s.bottom.x, 1e-3f);
  EXPECT_NEAR(Rect("Bottom").anchoredPosition().y, s.bottom.y, 1e-3f);
  EXPECT_EQ(Rect("Default").anchoredPosition(), (Vector2{3, 4})) << "scaled, not moved";

  Step(3);  // the layout of later frames keeps what the fitting set
  EXPECT_NEAR(ScaleX("safe"), s.scale, 1e-6f);
  EXPECT_NEAR(Rect("Left").sizeDelta().x, s.bar, 1e-3f);
  EXPECT_NEAR(area->ScaleSafeArea(), s.scale, 1e-6f);
  EXPECT_FLOAT_EQ(area->ScaleCanvas(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" +
                                                       std::to_string(info.param.height); });

}  // namespace
}  // namespace game::test
