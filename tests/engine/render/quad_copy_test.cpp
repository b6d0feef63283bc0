// Offscreen, a textured quad of one colour (a UI image, a line of text) is
// drawn once by SDL's triangle blitter into a kept copy, which is then blended
// onto the frame. Its pixels must be those the blitter gives when it draws the
// quad itself, as it still does inside a layer: over a frame of varied pixels,
// at whole and fractional places and sizes, tinted, faded, clipped and
// reaching out of the frame; and the copy must follow the texture and the tint.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/Graphics.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// 10 x 6 texels of varied colour and alpha: clear, opaque and in between.
Image Picture(int seed) {
  Image img(10, 6);
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 97 + seed * 41 + i / 9) % 256);
  for (int x = 0; x < img.width; ++x) img.At(x, 0)[3] = x % 2 ? 255 : 0;
  return img;
}

struct Case {
  const char* what;
  RectF quad;  // frame pixels
  Color color;
  const RectF* clip;
};

const RectF kClip{30.5f, 12, 60, 40};

const Case kCases[] = {
    {"at its own size on whole pixels", {12, 8, 10, 6}, Color::white(), nullptr},
    {"on fractional pixels, a pixel narrower than its texture", {40.6f, 20.3f, 9.6f, 6}, Color::white(), nullptr},
    {"scaled by 4.5", {20, 30, 45, 27}, Color::white(), nullptr},
    {"scaled down, fractional", {100.2f, 50.7f, 7.3f, 4.1f}, Color::white(), nullptr},
    {"tinted and faded", {60, 10, 40, 24}, {1, 0.88f, 0.54f, 0.85f}, nullptr},
    {"clipped", {20, 5, 60, 40}, Color::white(), &kClip},
    {"reaching out past the left and bottom", {-12.5f, 70.2f, 50, 30}, {0.5f, 1, 1, 1}, nullptr},
};

class QuadCopyTest : public OffscreenTest {
 protected:
  static void Quad(Graphics& g, const Texture& texture, const Case& c) {
    const RectF& q = c.quad;
    const Vertex v[4] = {{{q.x, q.y + q.h}, c.color, {0, 1}},
                         {{q.x, q.y}, c.color, {0, 0}},
                         {{q.x + q.w, q.y}, c.color, {1, 0}},
                         {{q.x + q.w, q.y + q.h}, c.color, {1, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    g.SetClip(c.clip);
    g.DrawTriangles(&texture, v, idx);
    g.SetClip(nullptr);
  }

  // Over a frame of noise: the quad drawn by the blitter itself (inside a layer over the whole frame, copied out
  // unblended) or through the kept copy.
  Image Draw(const Texture& noise, const Texture& texture, const Case& c, bool byBlitter) {
    Graphics& g = Graphics::Get();
    g.BeginFrame(Color::black());
    DrawOptions copy;
    copy.blend = BlendMode::Opaque;
    const RectF whole{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    g.DrawTexture(noise, {}, whole, copy);
    const IntRect area{0, 0, kWidth, kHeight};
    if (byBlitter) {
      g.BeginLayer(Color::black(), std::span(&area, 1));
      g.DrawTexture(noise, {}, whole, copy);
    }
    Quad(g, texture, c);
    if (byBlitter) g.EndLayer(BlendMode::Opaque);
    return Frame();
  }


  std::shared_ptr<Texture> Noise() {
    Image img(kWidth, kHeight);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 131 + i / 7) % 256);
    return Texture::Create(std::move(img));
  }
};

TEST_F(QuadCopyTest, AKeptCopyDrawsTheBlittersOwnPixels) {
  const auto noise = Noise(), texture = Texture::Create(Picture(1));
  for (const Case& c : kCases) {
    const Image byBlitter = Draw(*noise, *texture, c, true);
    EXPECT_EQ(FirstDifference(byBlitter, Draw(*noise, *texture, c, false)), "") << c.what;
    EXPECT_EQ(FirstDifference(byBlitter, Draw(*noise, *texture, c, false)), "") << c.what << ", from the kept copy";
  }
}

TEST_F(QuadCopyTest, TheCopyFollowsTheTexturesPixelsAndTheTint) {
  const auto noise = Noise(), texture = Texture::Create(Picture(1));
  Case c = kCases[2];
  const Image before = Draw(*noise, *texture, c, false);
  texture->SetImage(Picture(2));
  const Image after = Draw(*noise, *texture, c, false);
  EXPECT_NE(FirstDifference(before, after), "");
  EXPECT_EQ(FirstDifference(Draw(*noise, *texture, c, true), after), "") << "new pixels";
  c.color = {0.3f, 0.6f, 0.9f, 0.5f};
  EXPECT_EQ(FirstDifference(Draw(*noise, *texture, c, true), Draw(*noise, *texture, c, false)), "") << "new tint";
}

}  // namespace
}  // namespace engine::test
