// Offscreen, a texture drawn at another size or mirrored is scaled once into
// a kept copy. Its pixels must be those SDL's software renderer draws when it
// scales the texture itself, as it still does under a clip rect; and a
// texture whose pixels change must show the new ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/render/Graphics.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// A picture of 12 x 8 texels, each its own colour; a few fully transparent ones unless it is opaque.
Image Picture(int seed, bool opaque = false) {
  Image img(12, 8);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int v = (x * 37 + y * 91 + seed * 53) % 251;
      img.Set(x, y, {v / 255.0f, (255 - v) / 255.0f, ((v * 7) % 256) / 255.0f, !opaque && (x + y) % 5 == 0 ? 0.0f : 1.0f});
    }
  return img;
}

struct Case {
  const char* what;
  RectF source, dest;
  DrawOptions options;
};

DrawOptions Mirrored(bool x, bool y) {
  DrawOptions o;
  o.flipX = x;
  o.flipY = y;
  return o;
}

DrawOptions Tinted(float alpha) {
  DrawOptions o;
  o.tint = {0.8f, 0.5f, 1, alpha};
  o.flipX = true;
  return o;
}

const Case kCases[] = {
    {"scaled up by 4.5 within the frame", {0, 0, 12, 8}, {20.3f, 10.7f, 54, 36}, {}},
    {"a part scaled up, fractional size", {2, 1, 7, 5}, {40, 20, 31.6f, 22.9f}, {}},
    {"scaled down", {0, 0, 12, 8}, {5, 5, 7, 5}, {}},
    {"reaching past the left and top edges", {0, 0, 12, 8}, {-20.5f, -9.2f, 54, 36}, {}},
    {"reaching past the right and bottom edges", {0, 0, 12, 8}, {130, 70, 54, 36}, {}},
    {"mirrored at its own size", {0, 0, 12, 8}, {60, 40, 12, 8}, Mirrored(true, false)},
    {"mirrored both ways and scaled, past an edge", {1, 1, 10, 6}, {140, 30, 45, 27}, Mirrored(true, true)},
    {"tinted, faded and mirrored", {0, 0, 12, 8}, {30, 30, 54, 36}, Tinted(0.6f)},
    {"tinted and mirrored", {0, 0, 12, 8}, {30, 30, 54, 36}, Tinted(1)},
};

class ScaledCopyTest : public OffscreenTest {
 protected:
  // The case drawn over a grey frame, by SDL itself (under a clip of the whole frame) or from the kept copy.
  Image Draw(const Texture& texture, const Case& c, bool bySdl) {
    Graphics& g = Graphics::Get();
    g.BeginFrame({0.3f, 0.4f, 0.5f, 1});
    const RectF whole{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    g.SetClip(bySdl ? &whole : nullptr);
    g.DrawTexture(texture, c.source, c.dest, c.options);
    g.SetClip(nullptr);
    return Frame();
  }

};

// An opaque picture's copy is copied rather than blended: the same pixels, the frame's alpha included.
TEST_F(ScaledCopyTest, AKeptCopyDrawsTheVeryPixelsSdlScalesItself) {
  for (const bool opaque : {false, true}) {
    const auto texture = Texture::Create(Picture(1, opaque));
    for (const Case& c : kCases) {
      const Image bySdl = Draw(*texture, c, true);
      const Image kept = Draw(*texture, c, false);
      const char* picture = opaque ? ", opaque" : ", with clear texels";
      EXPECT_EQ(FirstDifference(bySdl, kept), "") << c.what << picture;
      EXPECT_EQ(FirstDifference(Draw(*texture, c, false), kept), "") << c.what << picture << ", drawn again";
    }
  }
}

TEST_F(ScaledCopyTest, ATextureWhosePixelsChangeShowsTheNewOnes) {
  const auto texture = Texture::Create(Picture(1));
  const Case& c = kCases[0];
  const Image before = Draw(*texture, c, false);
  texture->SetImage(Picture(2));
  const Image after = Draw(*texture, c, false);
  EXPECT_NE(FirstDifference(before, after), "");
  EXPECT_EQ(FirstDifference(Draw(*texture, c, true), after), "");
}

}  // namespace
}  // namespace engine::test
