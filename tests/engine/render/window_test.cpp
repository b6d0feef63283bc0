// The window backend on SDL's dummy video driver (no display needed): it
// draws what the offscreen backend draws, and a resized window shows the
// frame scaled with its aspect kept, the mouse still landing on the world.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SdlGraphics.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// Each test begins with the window backend installed by SetUp. A test may call Install again to
// swap the backend, and what it got from the earlier one, such as the SDL_Window, must not be used
// after that.
class WindowTest : public EngineTest {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;
  static constexpr Color kBackground{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1};

  void SetUp() override {
    // SDL reads this variable when its video subsystem starts, so it has to be set before Install
    // creates the window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EngineTest::SetUp();
    Install(VideoMode::Window);
  }
  void TearDown() override {
    EngineTest::TearDown();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Only the render and input systems, drawing a 160 x 90 frame.
  void Install(VideoMode video) {
    // Starting from a reset engine lets a second Install in the same test replace the first. Both
    // runs also get the same random seed, so their pictures can be compared.
    Engine::Get().Reset();
    Random::InitState(1);
    Application::SetContentDirectory(FixturePath("render"));
    RegisterEngineTypes();
    options.video = video;
    options.width = kWidth;
    options.height = kHeight;
    InstallRenderSystems(options);
    InstallInputSystems(options);
    ASSERT_NE(RenderSystem::Get(), nullptr);
    ASSERT_TRUE(RenderSystem::Get()->ok());
  }

  SDL_Window* Window() {
    // The cast holds only while the window backend is installed; after
    // Install(VideoMode::Offscreen) this must not be called.
    return SDL_RenderGetWindow(static_cast<SdlGraphics&>(RenderSystem::Get()->graphics()).renderer());
  }
  Image Frame() {
    Image img;
    EXPECT_TRUE(Graphics::Get().ReadPixels(img));
    return img;
  }
  // A pixel of the whole window, letterbox bars included.
  static Color WindowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    Uint32 value = 0;
    // Rows are pitch bytes apart, which can be more than width times pixel size, so the offset
    // uses pitch. Formats under four bytes leave the rest of value zero.
    SDL_memcpy(&value, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
               s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
  }
  // A red block at (-4, 0) and a green one at (4, 0), two units wide, under a camera of 10 pixels per unit.
  void LoadBlocks() {
    // An orthographicSize of 4.5 is half the view height, so 9 units fill 90 pixels. The red
    // block's centre is then at frame pixel (80 - 40, 45) = (40, 45).
    ASSERT_TRUE(LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#203040"}]},
        {"id": 2, "name": "Red", "position": [-4, 0, 0], "scale": [2, 2, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "block", "color": "#FF0000"}]},
        {"id": 3, "name": "Green", "position": [4, 0, 0], "scale": [2, 2, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "block", "color": "#00FF00"}]}]})"));
  }
};

TEST_F(WindowTest, TheWindowDrawsWhatTheOffscreenBackendDraws) {
  ASSERT_STREQ(Graphics::Get().backendName(), "sdl");
  ASSERT_TRUE(LoadFixtureScene("render/reference.scene.json"));
  Step(20);
  // The picture is taken as an Image of its own before Install replaces the backend that drew it.
  const Image window = Frame();

  Install(VideoMode::Offscreen);
  ASSERT_STREQ(Graphics::Get().backendName(), "offscreen");
  ASSERT_TRUE(LoadFixtureScene("render/reference.scene.json"));
  Step(20);
  const Image offscreen = Frame();

  ASSERT_EQ(window.width, offscreen.width);
  ASSERT_EQ(window.height, offscreen.height);
  int worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x)
      if (int d = ColourDistance(window.Get(x, y), offscreen.Get(x, y)); d > worst)
        std::tie(worst, worstX, worstY) = std::tuple{d, x, y};
  EXPECT_LE(worst, 1) << "largest difference at pixel (" << worstX << ", " << worstY << ")";
}

TEST_F(WindowTest, AResizedWindowShowsTheFrameScaledWithItsAspectKept) {
  LoadBlocks();
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 320, 320);  // square: the 16:9 frame gets bars above and below
  // The new size shows only once another frame has been drawn.
  Step();

  Camera* cam = Camera::main();
  EXPECT_EQ(Graphics::Get().width(), kWidth);
  EXPECT_FLOAT_EQ(cam->aspect(), float(kWidth) / kHeight) << "the camera's aspect follows the frame, not the window";
  const Image img = Frame();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180) << "the frame is shown twice as large, as wide as the window";
  auto at = [&](Vector2 world) {
    // WorldToFramePoint answers in 160 x 90 frame pixels while img is 320 x 180, hence the factor
    // 2: (-4, 0) gives (40, 45), then (80, 90).
    Vector2 f = cam->WorldToFramePoint(world) * 2;
    return img.Get(int(f.x), int(f.y));
  };
  EXPECT_LE(ColourDistance(at({-4, 0}), Color::red()), 0);
  EXPECT_LE(ColourDistance(at({4, 0}), {0, 1, 0, 1}), 0);
  // The block reaches one unit above its centre, so a point two units up is background unless the
  // picture was stretched vertically.
  EXPECT_LE(ColourDistance(at({-4, 2}), kBackground), 0) << "a block stays two units tall";

  // In the window the frame sits between black bars 70 pixels high.
  EXPECT_LE(ColourDistance(WindowPixel(window, 160, 10), Color::black()), 0);
  EXPECT_LE(ColourDistance(WindowPixel(window, 160, 310), Color::black()), 0);
  // The scale is min(320/160, 320/90) = 2, so the frame fills rows 70 to 249. Row 75 is just
  // inside it.
  EXPECT_LE(ColourDistance(WindowPixel(window, 160, 75), kBackground), 0);
  EXPECT_LE(ColourDistance(WindowPixel(window, 80, 160), Color::red()), 0);
}

TEST_F(WindowTest, AClickInAResizedWindowTouchesTheWorldPointShownThere) {
  // With no touch device present, the one touch counted below can come only from the mouse.
  ASSERT_EQ(SDL_GetNumTouchDevices(), 0);
  LoadBlocks();
  SDL_Window* window = Window();
  SDL_SetWindowSize(window, 320, 320);
  Step();
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(window);
  click.button.button = SDL_BUTTON_LEFT;
  // Undoing the bar and the scale gives frame pixel (80 / 2, (160 - 70) / 2) = (40, 45), the red
  // block's centre.
  click.button.x = 80;  // where the red block shows
  click.button.y = 160;
  SDL_PushEvent(&click);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  const Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0) << "the mouse is touch 0";
  // The depth 10 is the distance from the camera at z = -10 to the blocks at z = 0. A frame pixel
  // covers 0.1 unit, so the tolerance of 0.11 allows for being one pixel off.
  Vector3 world = Camera::main()->ScreenToWorldPoint({t.position.x, t.position.y, 10});
  EXPECT_NEAR(world.x, -4, 0.11);
  EXPECT_NEAR(world.y, 0, 0.11);
}

}  // namespace
}  // namespace engine::test
