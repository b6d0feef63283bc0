// The shipped characters move in drawn poses: no frame of a hero's or an
// enemy's clip is another frame of that clip nudged a pixel (a stride made of
// a hop, a follow-through made of a lean), nor that frame with pixels taken
// away (a body crumbling into a dither), the placeholders
// tools/art/make_frames.py makes for a character still being drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace game::test {
namespace {

using namespace engine;

bool Visible(const uint8_t* p) { return p[3] > 0; }
bool SamePixel(const uint8_t* a, const uint8_t* b) {
  return Visible(a) == Visible(b) && (!Visible(a) || std::equal(a, a + 4, b));
}

// Whether `b` is `a` moved by (dx, dy), what leaves one edge coming in at the other.
bool Rolled(const Image& a, const Image& b, int dx, int dy) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (!SamePixel(a.At((x - dx + a.width) % a.width, (y - dy + a.height) % a.height), b.At(x, y))) return false;
  return true;
}

// Whether `part` is `whole` with some of its pixels gone and nothing else changed.
bool PartOf(const Image& part, const Image& whole) {
  bool fewer = false;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) {
      const uint8_t* p = part.At(x, y);
      const uint8_t* w = whole.At(x, y);
      if (Visible(p) && !SamePixel(p, w)) return false;
      fewer = fewer || (Visible(w) && !Visible(p));
    }
  return fewer;
}

struct Frame {
  std::string name;
  Image pixels;
};

// The distinct sprites a clip shows, as pixels.
std::vector<Frame> FramesOf(const AnimationClip& clip) {
  std::vector<Frame> frames;
  for (const SpriteFrame& f : clip.frames) {
    const Sprite* s = f.sprite.get();
    if (!s || std::any_of(frames.begin(), frames.end(), [&](const Frame& o) { return o.name == s->assetName; }))
      continue;
    frames.push_back({s->assetName, s->texture->image().Crop(s->rect)});
  }
  return frames;
}

// A derived frame of the clip, described, or "" when every frame is a pose of its own.
std::string DerivedFrame(const AnimationClip& clip) {
  const std::vector<Frame> frames = FramesOf(clip);
  for (const Frame& a : frames)
    for (const Frame& b : frames) {
      if (&a == &b || a.pixels.width != b.pixels.width || a.pixels.height != b.pixels.height) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && Rolled(a.pixels, b.pixels, dx, dy))
            return b.name + " is " + a.name + " moved by (" + std::to_string(dx) + ", " + std::to_string(dy) + ")";
      if (PartOf(b.pixels, a.pixels)) return b.name + " is " + a.name + " with pixels taken away";
    }
  return "";
}

class CharacterFrames : public engine::test::EngineTest {};

TEST_F(CharacterFrames, EveryFrameOfAShippedCharactersClipIsAPoseOfItsOwn) {
  int characters = 0;
  for (auto& e : std::filesystem::directory_iterator(Application::ContentDirectory() + "/animations")) {
    std::string error;
    auto controller = AnimatorController::Load(e.path().stem().string(), error);
    ASSERT_TRUE(controller) << error;
    const auto& clips = controller->clips;
    if (std::none_of(clips.begin(), clips.end(), [](const AnimationClip& c) { return c.name == "death"; })) continue;
    ++characters;
    for (const AnimationClip& clip : clips)
      EXPECT_EQ(DerivedFrame(clip), "") << e.path().filename().string() << ", clip '" << clip.name << "'";
  }
  EXPECT_GT(characters, 0) << "no character read from " << Application::ContentDirectory();
}

// The comparison itself, on three small grids: a frame moved by a pixel and a
// dithered copy are caught; a pose that moves one limb is not.
TEST_F(CharacterFrames, AFrameMovedByAPixelOrThinnedOutIsDerivedAndANewPoseIsNot) {
  auto grid = [](std::vector<std::string> rows) {
    Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (rows[y][x] != '.') image.Set(x, y, rows[y][x] == 'k' ? Color::black() : Color::red());
    return image;
  };
  const Image pose = grid({"....", ".kk.", ".rr.", ".k.k"});
  EXPECT_TRUE(Rolled(pose, grid({".kk.", ".rr.", ".k.k", "...."}), 0, -1));
  EXPECT_TRUE(PartOf(grid({"....", ".k..", "..r.", ".k.."}), pose));
  const Image step = grid({"....", ".kk.", ".rr.", "kk.."});
  EXPECT_FALSE(PartOf(step, pose));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_FALSE((dx || dy) && Rolled(pose, step, dx, dy)) << dx << ", " << dy;
}

}  // namespace
}  // namespace game::test
