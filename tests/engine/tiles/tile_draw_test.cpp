// The tile layer's drawing: the picture of a grid is the picture of its
// sprites placed one by one, and a frame draws only the cells in view.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/NullGraphics.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "engine/tiles/TileLayer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// A camera at the origin seeing 2.8125 units up and down of a 160 x 90 frame: the sprites' own 16 pixels per unit.
constexpr const char* kPixelCamera =
    R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 2.8125, "backgroundColor": "#000000"}]})";

class TileDraw : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    Application::SetContentDirectory(GAME_DATA_DIR);
    RegisterEngineTypes();  // the game's layer names, from its physics settings
  }
  Image Draw(const std::string& objects) {
    EXPECT_NE(LoadSceneJson(R"({"objects": [)" + std::string(kPixelCamera) + ", " + objects + "]}"), nullptr);
    Step();
    return Frame();
  }
  static int Differing(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += ColourDistance(a.Get(x, y), b.Get(x, y)) > 0;
    return n;
  }
};

// One sprite per cell, its pivot at the cell's bottom-left corner (bottom-right when mirrored).
std::string Sprite(const char* name, float x, float y, bool flipX = false) {
  return R"({"name": "S", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [{"type": "SpriteRenderer", "sprite": ")" + name + R"(", "flipX": )" +
         (flipX ? "true" : "false") + "}]}";
}

TEST_F(TileDraw, AGridDrawsAsItsSpritesPlacedOneByOne) {
  // Grid top-left at (-4, 1): row r spans y 1-r-1 to 1-r, column c spans x -4+c to -3+c.
  const Image tiles = Draw(R"({"name": "Ground", "position": [-4, 1, 0], "components": [{"type": "TileLayer",
      "palette": {"T": {"sprite": "Ground_Top"}, "#": {"sprite": "Ground_Fill"},
                  "/": {"sprite": "Ground_Slope", "shape": "slopeUp"},
                  "\\": {"sprite": "Ground_Slope", "shape": "slopeDown", "flipX": true}},
      "rows": ["../TT\\..", "/######\\", "########"]}]})");
  std::string sprites;
  const char* rows[] = {"../TT\\..", "/######\\", "########"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 8; ++c) {
      const char ch = rows[r][c];
      const float x = -4.0f + c, y = 1.0f - (r + 1);
      if (ch == '.') continue;
      if (!sprites.empty()) sprites += ", ";
      if (ch == 'T') sprites += Sprite("Ground_Top", x, y);
      if (ch == '#') sprites += Sprite("Ground_Fill", x, y);
      if (ch == '/') sprites += Sprite("Ground_Slope", x, y);
      if (ch == '\\') sprites += Sprite("Ground_Slope", x + 1, y, true);
    }
  const Image one = Draw(sprites);
  EXPECT_EQ(Differing(tiles, one), 0);
  EXPECT_GT(ColourDistance(At(tiles, {0.5f, -0.5f}), Color::black()), 0) << "the fill shows";
}

// A 300 x 40 grid seen by a camera in its middle: one draw per cell in view, none outside.
TEST_F(TileDraw, AFrameDrawsOnlyTheCellsInView) {
  std::string rows;
  for (int r = 0; r < 40; ++r) rows += (r ? ", \"" : "\"") + std::string(300, '#') + "\"";
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "Ground", "components": [{"type": "TileLayer",
      "palette": {"#": {"sprite": "Ground_Fill"}}, "rows": [)" + rows + R"(]}]},
      {"name": "Camera", "position": [150.3, -20.3, -10], "components": [{"type": "Camera", "orthographicSize": 5}]}]})"),
            nullptr);
  class Counting : public NullGraphics {
   public:
    using NullGraphics::NullGraphics;
    int copies = 0;
    void DrawTexture(const Texture&, RectF, RectF, const DrawOptions&) override { ++copies; }
  } counting(Graphics::Get().width(), Graphics::Get().height());
  Camera& camera = *GameObject::Find("Camera")->GetComponent<Camera>();
  TileLayer& layer = *GameObject::Find("Ground")->GetComponent<TileLayer>();
  // The view: x 150.3 +- 8.89 (columns 141 to 159), y -20.3 +- 5 (rows 15 to 25).
  RenderContext in(counting, camera);
  layer.Draw(in);
  EXPECT_EQ(counting.copies, 19 * 11);
  camera.transform()->SetPosition({-50, 0, -10});
  RenderContext off(counting, camera);
  counting.copies = 0;
  layer.Draw(off);
  EXPECT_EQ(counting.copies, 0) << "a camera off the grid draws none of it";
}

}  // namespace
}  // namespace engine::test
