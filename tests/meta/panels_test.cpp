// The button and image effects on a small canvas, driven by touches through
// the real input layer: the springy press, the pop image seen only while it
// grows, and the slideshow in game time with the seeded random source,
// including a slideshow with fewer than two pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "meta/panels/ImageController.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
using Phase = engine::TouchPhase;

std::string CanvasWith(const std::string& children) {
  return R"({"objects":[{"id":1,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"},
    {"type":"CanvasScaler","referenceResolution":[1280,720],"matchWidthOrHeight":1}],"children":[)" +
         children + "]}]}";
}

// A slideshow of `count` pictures, one second of fade each way and two shown.
std::string Slideshow(int count) {
  std::string pictures, ids;
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(10 + i);
    pictures += (i ? "," : "") + std::string(R"({"id":)") + id + R"(,"name":"P)" + std::to_string(i) +
                R"(","components":[{"type":"RectTransform","sizeDelta":[256,160]},{"type":"Image"}]})";
    ids += (i ? "," : "") + id;
  }
  return CanvasWith(R"({"id":2,"name":"Slideshow","components":[{"type":"RectTransform"},
    {"type":"ImageController","images":[)" + ids + R"(],"fadeDuration":1,"displayDuration":2}],"children":[)" +
                    pictures + "]}");
}

class PanelEffectsTest : public MetaTest {
 protected:
  static GameObject& Object(const std::string& name) { return *GameObject::Find(name); }
  void TapObject(const std::string& name) {
    const Vector2 at = Object(name).GetComponent<RectTransform>()->ScreenPosition();
    Touch(0, Phase::Began, at);
    Step(1);
    Touch(0, Phase::Ended, at);
    Step(1);
  }
  static ImageController& Show() { return *GameObject::Find("Slideshow")->GetComponent<ImageController>(); }
  static float Alpha(int i) { return Show().images[i]->color.a; }
  // The pictures shown whole, in order, over `seconds` of game time; at no
  // moment is more than one picture to be seen.
  std::vector<int> ShownOver(float seconds) {
    std::vector<int> shown;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Step(1);
      int visible = 0;
      for (int i = 0; i < static_cast<int>(Show().images.size()); ++i) {
        visible += Alpha(i) > 0;
        if (Alpha(i) == 1 && (shown.empty() || shown.back() != i)) shown.push_back(i);
      }
      EXPECT_LE(visible, 1) << "frame " << frame;
    }
    return shown;
  }
};

TEST_F(PanelEffectsTest, APressGrowsTheButtonAndBringsItBack) {
  LoadSceneJson(CanvasWith(R"({"id":2,"name":"Button","components":[{"type":"RectTransform","sizeDelta":[200,80]},
    {"type":"Image"},{"type":"Button"},{"type":"ButtonScaleEffect","yourButton":2}]})"));
  Step(1);
  Transform& t = *Object("Button").transform();
  TapObject("Button");
  float top = 1;
  for (int i = 0; i < 12; ++i, Step(1)) top = std::max(top, t.localScale().x);
  EXPECT_GT(top, 1.09f) << "it grows to the scale factor";
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
  EXPECT_FLOAT_EQ(t.localScale().y, 1);
}

TEST_F(PanelEffectsTest, ThePopImageIsSeenOnlyWhileItGrowsAndASecondPressHidesIt) {
  LoadSceneJson(CanvasWith(R"({"id":2,"name":"Pop","components":[{"type":"RectTransform","sizeDelta":[120,120]},
    {"type":"Image"},{"type":"Button"},{"type":"ButtonImageControl","yourButton":2,"yourImage":3,"scaleDuration":0.5}]},
    {"id":3,"name":"Picture","active":false,"components":[{"type":"RectTransform","anchoredPosition":[300,0],
     "sizeDelta":[100,100]},{"type":"Image"}]})"));
  Step(1);
  GameObject& picture = *Object("Pop").transform()->parent()->Find("Picture")->gameObject();
  TapObject("Pop");
  ASSERT_TRUE(picture.activeSelf());
  const float early = picture.transform()->localScale().x;
  StepSeconds(0.2f);
  EXPECT_TRUE(picture.activeSelf());
  EXPECT_GT(picture.transform()->localScale().x, early) << "it grows from nothing";
  StepSeconds(0.4f);
  EXPECT_FALSE(picture.activeSelf()) << "hidden the moment it has grown";

  TapObject("Pop");
  ASSERT_TRUE(picture.activeSelf());
  TapObject("Pop");
  EXPECT_FALSE(picture.activeSelf()) << "a press while it shows hides it at once";
}

TEST_F(PanelEffectsTest, TwoPicturesTakeTurnsInGameTime) {
  LoadSceneJson(Slideshow(2));
  const std::vector<int> shown = ShownOver(30);
  ASSERT_GE(shown.size(), 6u);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "turn " << i;

  // Held at time scale 0 the slideshow stands still.
  StepSeconds(0.5f);
  std::vector<float> before{Alpha(0), Alpha(1)};
  Time::timeScale = 0;
  StepSeconds(10);
  EXPECT_EQ((std::vector<float>{Alpha(0), Alpha(1)}), before);
  Time::timeScale = 1;
  StepSeconds(4);
  EXPECT_NE((std::vector<float>{Alpha(0), Alpha(1)}), before);
}

TEST_F(PanelEffectsTest, TheDrawsFollowTheSeed) {
  Random::InitState(5);
  LoadSceneJson(Slideshow(3));
  const std::vector<int> first = ShownOver(40);
  SceneManager::UnloadAll();
  Random::InitState(5);
  LoadSceneJson(Slideshow(3));
  EXPECT_EQ(ShownOver(40), first);
  ASSERT_GE(first.size(), 8u);
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]) << "turn " << i;
}

// With one picture there is no other to draw: it fades in and stays, and
// the slideshow ends instead of drawing for ever. With none, nothing runs.
TEST_F(PanelEffectsTest, FewerThanTwoPicturesShowWhatThereIsAndStop) {
  const int errors = Log::ErrorCount();
  LoadSceneJson(Slideshow(1));
  Step(1);
  EXPECT_LT(Alpha(0), 1);
  StepSeconds(1.1f);
  EXPECT_EQ(Alpha(0), 1);
  StepSeconds(20);
  EXPECT_EQ(Alpha(0), 1);
  EXPECT_EQ(Show().currentImageIndex, 0);

  SceneManager::UnloadAll();
  LoadSceneJson(Slideshow(0));
  StepSeconds(5);
  EXPECT_TRUE(Show().images.empty());
  EXPECT_EQ(Log::ErrorCount(), errors) << "nothing here is a fault";
}

}  // namespace
}  // namespace game::test
