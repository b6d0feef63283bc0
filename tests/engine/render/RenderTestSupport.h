#pragma once
// Fixtures of the drawing tests: the shared headless engine, or one whose
// render system draws offscreen into a small frame, with content read from
// tests/fixtures/render.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/EngineModules.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

// Headless engine reading the render fixtures.
class RenderFixtureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetContentDirectory(FixturePath("render"));
  }
};

// Only the render system, drawing offscreen into a 160 x 90 frame.
class OffscreenTest : public EngineTest {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 90;
  // A camera at the origin seeing 4.5 units up and down: 10 pixels per unit.
  static constexpr const char* kCamera =
      R"({"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#000000"}]})";

 protected:

  void SetUp() override {
    EngineTest::SetUp();
    // The shared fixture installs every system headless; start over with an offscreen render system only.
    Engine::Get().Reset();
    Random::InitState(1);
    Application::SetContentDirectory(FixturePath("render"));
    RegisterEngineTypes();
    options.video = VideoMode::Offscreen;
    options.width = kWidth;
    options.height = kHeight;
    InstallRenderSystems(options);
    ASSERT_NE(RenderSystem::Get(), nullptr);
    ASSERT_STREQ(Graphics::Get().backendName(), "offscreen");
  }

  Image Frame() {
    Image img;
    EXPECT_TRUE(Graphics::Get().ReadPixels(img));
    return img;
  }
  // Where two frames of one size first differ, or "" when they are the same.
  static std::string FirstDifference(const Image& a, const Image& b) {
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (std::memcmp(a.At(x, y), b.At(x, y), 4) != 0) return fmt::format("first at pixel ({}, {})", x, y);
    return "";
  }
  // The frame's pixel at a world point (through the main camera).
  Color At(const Image& img, Vector2 world) {
    Vector2 f = Camera::main()->WorldToFramePoint(world);
    return img.Get(static_cast<int>(f.x), static_cast<int>(f.y));
  }
};

// Per-channel distance of two colours in 0..255 steps.
inline int ColourDistance(Color a, Color b) {
  auto d = [](float x, float y) { return static_cast<int>(std::lround(std::fabs(x - y) * 255)); };
  return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

}  // namespace engine::test
