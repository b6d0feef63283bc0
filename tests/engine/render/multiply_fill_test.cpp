// Offscreen, a multiplying fill of the frame (the ambient light) is worked
// out by the backend itself. Its pixels must be those SDL's software renderer
// gives, as it still does under a clip rect: every channel but alpha times
// the colour over 255, rounded down, and only inside the rect as SDL cuts it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <fmt/format.h>

#include "engine/render/Graphics.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

struct Case {
  const char* what;
  RectF rect;
  Color color;
};

const Case kCases[] = {
    {"the whole frame", {0, 0, 160, 90}, {0.55f, 0.57f, 0.66f, 1}},
    {"a band with fractional edges", {10.6f, 20.2f, 70.7f, 13.9f}, {0.2f, 0.9f, 0.5f, 1}},
    {"reaching out of the frame", {-30, 70, 400, 50}, {1, 0.5f, 0, 1}},
    {"narrower than a pixel", {40.2f, 5, 0.4f, 30}, {0.3f, 0.3f, 0.3f, 1}},
    {"white changes nothing, black darkens all", {0, 0, 80, 90}, {1, 1, 1, 1}},
    {"black", {80, 0, 80, 90}, {0, 0, 0, 1}},
};

class MultiplyFillTest : public OffscreenTest {
 protected:
  // A frame of every value of every channel, alpha included, then the case filled by SDL (under a clip of the
  // whole frame) or by the backend.
  Image Fill(const Texture& noise, const Case& c, bool bySdl) {
    Graphics& g = Graphics::Get();
    g.BeginFrame(Color::black());
    DrawOptions copy;
    copy.blend = BlendMode::Opaque;
    g.DrawTexture(noise, {}, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, copy);
    const RectF whole{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    g.SetClip(bySdl ? &whole : nullptr);
    g.FillRect(c.rect, c.color, BlendMode::Multiply);
    g.SetClip(nullptr);
    return Frame();
  }
};

TEST_F(MultiplyFillTest, TheBackendsMultiplyGivesSdlsPixels) {
  Image img(kWidth, kHeight);
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 131 + i / 7) % 256);
  const auto noise = Texture::Create(std::move(img));
  for (const Case& c : kCases) {
    const Image bySdl = Fill(*noise, c, true), own = Fill(*noise, c, false);
    std::string first;
    for (int y = 0; y < kHeight && first.empty(); ++y)
      for (int x = 0; x < kWidth && first.empty(); ++x)
        if (std::memcmp(bySdl.At(x, y), own.At(x, y), 4) != 0) first = fmt::format("pixel ({}, {})", x, y);
    EXPECT_EQ(first, "") << c.what;
  }
}

}  // namespace
}  // namespace engine::test
