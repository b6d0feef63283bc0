// A UI image drawn over a rect of whole multiples of its sprite's size shows
// every texel of the sprite as an equal block, its last column and row
// included, plain and filled, in the offscreen backend and in a window (on
// SDL's dummy video driver, so no display is needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/EngineModules.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

constexpr int kFrameWidth = 160, kFrameHeight = 90;
constexpr int kTexelsX = 6, kTexelsY = 4;  // the sprite
constexpr int kBlockX = 3, kBlockY = 2;    // frame pixels per texel, across and down
constexpr int kLeft = 8, kTop = 6;         // the image's top-left frame pixel
constexpr Color kBackground{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1};

// Every texel its own colour; the last column and row stand out in blue.
Color TexelColour(int x, int y) {
  const bool edge = x == kTexelsX - 1 || y == kTexelsY - 1;
  return {(40.0f + 30 * x) / 255, (60.0f + 40 * y) / 255, edge ? 1.0f : 0.0f, 1};
}

// The sprite over a whole texture, or amid a sheet whose other pixels are magenta (none of them may show).
std::unique_ptr<Sprite> EdgeSprite(bool inSheet) {
  const int margin = inSheet ? 1 : 0;
  Image img(kTexelsX + 2 * margin, kTexelsY + 2 * margin);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.Set(x, y, {1, 0, 1, 1});
  for (int y = 0; y < kTexelsY; ++y)
    for (int x = 0; x < kTexelsX; ++x) img.Set(margin + x, margin + y, TexelColour(x, y));
  return Sprite::Create(Texture::Create(std::move(img)), IntRect{margin, margin, kTexelsX, kTexelsY});
}

// A pixel of the image's rect, from its top-left corner: whether the fill shows it.
using Shown = bool (*)(int x, int y);
bool All(int, int) { return true; }
bool LeftHalf(int x, int) { return x < kTexelsX * kBlockX / 2; }
// Radial fill three quarters round clockwise from the bottom: all but the bottom-right quarter.
bool AllButBottomRight(int x, int y) { return x < kTexelsX * kBlockX / 2 || y < kTexelsY * kBlockY / 2; }

struct Case {
  const char* what;
  ImageType type;
  FillMethod method;
  float amount;
  Shown shown;
};

const Case kCases[] = {
    {"plain", ImageType::Simple, FillMethod::Horizontal, 1, All},
    {"filled across, whole", ImageType::Filled, FillMethod::Horizontal, 1, All},
    {"filled up, whole", ImageType::Filled, FillMethod::Vertical, 1, All},
    {"filled round, whole", ImageType::Filled, FillMethod::Radial360, 1, All},
    {"filled across, half", ImageType::Filled, FillMethod::Horizontal, 0.5f, LeftHalf},
    {"filled round, three quarters", ImageType::Filled, FillMethod::Radial360, 0.75f, AllButBottomRight},
};

class ImagePixelsTest : public EngineTest, public ::testing::WithParamInterface<VideoMode> {
 protected:
  void SetUp() override {
    if (GetParam() == VideoMode::Window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    EngineTest::SetUp();
    Engine::Get().Reset();
    options.video = GetParam();
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    InstallEngineSystems(options);
    ASSERT_STREQ(Graphics::Get().backendName(), GetParam() == VideoMode::Window ? "sdl" : "offscreen");
    ASSERT_NE(LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#102030"}]},
        {"id": 2, "name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [
          {"id": 3, "name": "Edges", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [8, -6], "sizeDelta": [18, 8]},
            {"type": "Image"}]}]}]})"),
              nullptr);
    image = GameObject::Find("Edges")->GetComponent<UiImage>();
    ASSERT_NE(image, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    if (GetParam() == VideoMode::Window) unsetenv("SDL_VIDEODRIVER");
  }

  // Draws the case; the number of wrong pixels in and around the image's rect, the first one named in `first`.
  int WrongPixels(Sprite& sprite, const Case& c, std::string& first) {
    image->sprite = &sprite;
    image->type = c.type;
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
    Step(1);
    Image frame;
    EXPECT_TRUE(Graphics::Get().ReadPixels(frame));
    int wrong = 0;
    for (int y = -1; y <= kTexelsY * kBlockY; ++y)
      for (int x = -1; x <= kTexelsX * kBlockX; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < kTexelsX * kBlockX && y < kTexelsY * kBlockY;
        const Color want = inside && c.shown(x, y) ? TexelColour(x / kBlockX, y / kBlockY) : kBackground;
        const Color got = frame.Get(kLeft + x, kTop + y);
        if (std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b) < 3.0f / 255) continue;
        if (wrong++ == 0)
          first = fmt::format("pixel ({}, {}) of the rect is {}, not {}", x, y, Rgb(got), Rgb(want));
      }
    return wrong;
  }

  static std::string Rgb(Color c) { return fmt::format("{:.0f} {:.0f} {:.0f}", c.r * 255, c.g * 255, c.b * 255); }

  UiImage* image = nullptr;
};

TEST_P(ImagePixelsTest, EveryTexelShowsAsAWholeBlockTheLastColumnAndRowIncluded) {
  const std::unique_ptr<Sprite> whole = EdgeSprite(false), inSheet = EdgeSprite(true);
  for (Sprite* sprite : {whole.get(), inSheet.get()})
    for (const Case& c : kCases) {
      std::string first;
      EXPECT_EQ(WrongPixels(*sprite, c, first), 0)
          << c.what << (sprite == whole.get() ? ", whole texture" : ", part of a sheet") << ": " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ImagePixelsTest, ::testing::Values(VideoMode::Offscreen, VideoMode::Window),
                         [](const auto& info) { return info.param == VideoMode::Window ? "Window" : "Offscreen"; });

}  // namespace
}  // namespace engine::test
