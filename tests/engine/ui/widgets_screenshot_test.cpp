// The widget fixture scene drawn offscreen at two frame sizes: every control
// stands where its anchors put it, and pointer events at those places reach
// the handlers bound to them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineModules.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Frame pixels (origin top-left) worked out by hand from the scene's anchors.
struct Layout {
  int width, height;
  float scale;         // the canvas scaler's factor: height / 720
  Vector2 play;        // centre of the Play button
  Vector2 quit;        // centre of the Quit button
  Vector2 fill;        // inside the slider's fill (value 5 of 10), at a fifth of its length
  Vector2 track;       // on the slider, right of the fill
  Vector2 sliderEnd;   // the slider's right end
  Vector2 row0, row1;  // centres of the first two list rows
  Vector2 panel;       // the list panel, left of the rows
  Vector2 sign;        // centre of the world-space sign (camera: 10 units high)
  Vector2 empty;       // nothing but the camera's background
  Vector2 cooldown;    // centre of the radial fill, a quarter filled clockwise from the top
};

const Layout kLayouts[] = {
    {1280, 720, 1.0f, {120, 660}, {1180, 50}, {524, 685}, {740, 685}, {839, 685}, {170, 250}, {170, 320},
     {25, 360}, {856, 288}, {640, 100}, {640, 60}},
    {800, 600, 600.0f / 720, {100, 550}, {716.7f, 41.7f}, {303.3f, 571}, {483, 571}, {566, 571}, {141.7f, 208.3f},
     {141.7f, 266.7f}, {21, 300}, {580, 240}, {400, 80}, {400, 50}},
};

// A point of the Play button's face beside its label (the label covers the centre).
Vector2 PlayFace(const Layout& L) { return L.play + Vector2{-80 * L.scale, 0}; }

Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

class WidgetsScreenshotTest : public EngineTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixture installs headless systems; draw into memory at this size instead.
    Engine::Get().Reset();
    options.video = VideoMode::Offscreen;
    options.width = GetParam().width;
    options.height = GetParam().height;
    InstallEngineSystems(options);
    RegisterUiProbe();
    Application::SetContentDirectory(FixturePath("ui"));
    ASSERT_NE(LoadFixtureScene("ui/scenes/Widgets.scene.json"), nullptr);
    probe = GameObject::Find("Probe")->GetComponent<UiProbe>();
    // Rows of the scroll list come from a template, as panels make them.
    GameObject* row = Assets::Load<GameObject>("ui_row");
    ASSERT_NE(row, nullptr);
    Transform* content = GameObject::Find("Content")->transform();
    for (int i = 0; i < 6; ++i) {
      GameObject* r = Instantiate(row, content);
      r->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text = "Row " + std::to_string(i);
      r->GetComponent<Button>()->onClick.AddListener(probe,
                                                     [this, i] { probe->calls.push_back("Row:" + std::to_string(i)); });
    }
    Step(1);
  }

  Color PixelAt(const Image& img, Vector2 frame) {
    return img.Get(static_cast<int>(std::floor(frame.x)), static_cast<int>(std::floor(frame.y)));
  }
  static void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << what;
    EXPECT_NEAR(got.g, want.g, 0.02f) << what;
    EXPECT_NEAR(got.b, want.b, 0.02f) << what;
  }
  // A tap at a frame point (pointer positions have the origin at the bottom).
  void Tap(Vector2 frame, int finger = 0) {
    Vector2 p{frame.x, GetParam().height - frame.y};
    Input::InjectPointer(finger, TouchPhase::Began, p);
    Step(1);
    Input::InjectPointer(finger, TouchPhase::Ended, p);
    Step(1);
  }

  UiProbe* probe = nullptr;
};

TEST_P(WidgetsScreenshotTest, ControlsStandWhereTheirAnchorsPutThem) {
  const Layout& L = GetParam();
  const std::string shot = saveDir + "/widgets_" + std::to_string(L.width) + "x" + std::to_string(L.height) + ".png";
  ASSERT_TRUE(SaveScreenshot(shot));
  Log::Info("widget screenshot: {}", shot);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadPixels(img));
  ASSERT_EQ(img.width, L.width);

  auto* hud = GameObject::Find("Hud");
  EXPECT_NEAR(hud->transform()->localScale().x, L.scale, 1e-4f);
  EXPECT_NEAR(hud->GetComponent<RectTransform>()->size().x, L.width / L.scale, 1e-2f);

  ExpectColor(PixelAt(img, PlayFace(L)), Hex(0x30A050), "play");
  ExpectColor(PixelAt(img, L.quit + Vector2{-30 * L.scale, 0}), Hex(0xD03030), "quit");
  ExpectColor(PixelAt(img, L.fill), Hex(0xE0C020), "slider fill");
  ExpectColor(PixelAt(img, L.track), Hex(0x404040), "slider track");
  ExpectColor(PixelAt(img, L.row0 + Vector2{90 * L.scale, 0}), Hex(0x6080A0), "first row");
  ExpectColor(PixelAt(img, L.panel), Hex(0x203040), "list panel");
  const float ppu = L.height / 10.0f;  // frame pixels per world unit
  ExpectColor(PixelAt(img, L.sign + Vector2{-0.8f, -0.35f} * ppu), Hex(0xC040C0), "world sign");
  ExpectColor(PixelAt(img, L.empty), Color{0.19f, 0.30f, 0.47f, 1}, "background");
  const Vector2 up{0, -20 * L.scale}, right{20 * L.scale, 0};
  ExpectColor(PixelAt(img, L.cooldown + up + right), Hex(0xF0F0F0), "filled quarter");
  ExpectColor(PixelAt(img, L.cooldown + up - right), Color{0.19f, 0.30f, 0.47f, 1}, "unfilled quarter");
  ExpectColor(PixelAt(img, L.cooldown - up + right), Color{0.19f, 0.30f, 0.47f, 1}, "unfilled lower half");

  // The label is drawn in white on the button.
  int white = 0;
  for (int y = static_cast<int>(L.play.y - 20 * L.scale); y < L.play.y + 20 * L.scale; ++y)
    for (int x = static_cast<int>(L.play.x - 60 * L.scale); x < L.play.x + 60 * L.scale; ++x)
      if (Color c = img.Get(x, y); c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
  EXPECT_GT(white, 20);
  // The list clips its rows: six rows of 60 do not fit in 300, and nothing shows below the panel.
  ExpectColor(PixelAt(img, {L.panel.x + 100 * L.scale, L.panel.y + 160 * L.scale}), Color{0.19f, 0.30f, 0.47f, 1},
              "below the list");
}

TEST_P(WidgetsScreenshotTest, PointerEventsReachTheHandlersBoundToTheControls) {
  const Layout& L = GetParam();
  Tap(L.play);
  Tap(L.quit);
  Tap(L.sign);
  Tap(L.row1);
  Tap(L.empty);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Click", "ClickInt:7", "ClickBool:true", "Row:1"}));

  // Dragging the slider to its end raises the value in whole steps.
  probe->calls.clear();
  auto* slider = GameObject::Find("Volume")->GetComponent<Slider>();
  const float h = static_cast<float>(L.height);
  Input::InjectPointer(0, TouchPhase::Began, {L.fill.x, h - L.fill.y});
  Step(1);
  Input::InjectPointer(0, TouchPhase::Moved, {L.sliderEnd.x, h - L.sliderEnd.y});
  Step(1);
  Input::InjectPointer(0, TouchPhase::Ended, {L.sliderEnd.x, h - L.sliderEnd.y});
  Step(1);
  EXPECT_EQ(slider->value(), 10);
  ASSERT_FALSE(probe->calls.empty());
  EXPECT_EQ(probe->calls.back(), "Slide:10");
  EXPECT_EQ(probe->calls.front(), "Slide:2");
}

TEST_P(WidgetsScreenshotTest, HiddenControlsDrawNothingAndTakeNothing) {
  const Layout& L = GetParam();
  const Color background{0.19f, 0.30f, 0.47f, 1};
  GameObject* play = GameObject::Find("Play");
  play->SetActive(false);
  GameObject::Find("Quit")->GetComponent<UiImage>()->SetEnabled(false);  // its label stays
  auto* sign = GameObject::Find("Sign")->GetComponent<Canvas>();
  sign->SetEnabled(false);
  Step(1);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadPixels(img));
  ExpectColor(PixelAt(img, PlayFace(L)), background, "hidden play");
  ExpectColor(PixelAt(img, L.quit + Vector2{-30 * L.scale, 0}), background, "quit without its image");
  ExpectColor(PixelAt(img, L.sign), background, "switched-off world sign");
  Tap(L.play);
  Tap(L.quit);
  Tap(L.sign);
  EXPECT_TRUE(probe->calls.empty());

  play->SetActive(true);
  sign->SetEnabled(true);
  Step(1);
  ASSERT_TRUE(Graphics::Get().ReadPixels(img));
  ExpectColor(PixelAt(img, PlayFace(L)), Hex(0x30A050), "play shown again");
  Tap(L.play);
  Tap(L.sign);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Click", "ClickBool:true"}));
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, WidgetsScreenshotTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace engine::test
