/*
 * Draws small scenes with the real render system into a 160 x 90 offscreen frame and checks the
 * pixels that come out. Most tests build scene JSON with Objects and Block, call Step to draw,
 * then read the frame and sample it at world points through the main camera. Changes to an object
 * show only after another Step. Others cover text, draw passes, screenshots and a stored reference
 * picture, and the last one checks what happens when no window can be opened.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/data/Assets.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// The colours #E03030 and #30E030 that the scenes give their blocks, as fractions: E0 is 224 and
// 30 is 48.
const Color kRed{224 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
const Color kGreen{48 / 255.0f, 224 / 255.0f, 48 / 255.0f, 1};

// The camera always comes first and takes id 1, so the objects passed in number themselves from 2.
std::string Objects(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)" + std::string(OffscreenTest::kCamera);
  for (auto& o : objects) s += ", " + o;
  return s + "]}";
}

// A white block of `size` units at `at` with extra fields for its SpriteRenderer.
std::string Block(int id, const std::string& at, const std::string& renderer, float size = 2) {
  // The extra fields are pasted in as raw JSON, with a leading comma added only when there are
  // some. The caller must separate several fields itself, which is why the order cases begin
  // theirs with a comma.
  return R"({"id": )" + std::to_string(id) + R"(, "name": "B)" + std::to_string(id) + R"(", "position": )" + at +
         R"(, "scale": [)" + std::to_string(size) + ", " + std::to_string(size) +
         R"(, 1], "components": [{"type": "SpriteRenderer", "sprite": "block")" + (renderer.empty() ? "" : ", ") +
         renderer + "}]}";
}

// The fields are appended to a block that already has its colour, so they start with a comma or
// are empty. The first block is red and the second green.
struct OrderCase {
  const char* name;
  std::string first, second;  // renderer fields and position of two overlapping red and green blocks
  std::string firstAt = "[0, 0, 0]", secondAt = "[0, 0, 0]";
  bool firstOnTop;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class DrawOrder : public OffscreenTest, public ::testing::WithParamInterface<OrderCase> {};

// Both blocks cover the world's origin, so the pixel there has the colour of whichever was drawn
// last.
TEST_P(DrawOrder, SortsByLayerThenOrderThenDepthThenCreation) {
  const OrderCase& c = GetParam();
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, c.firstAt, R"("color": "#E03030")" + c.first),
                                     Block(3, c.secondAt, R"("color": "#30E030")" + c.second)})));
  Step();
  Color top = At(Frame(), {0, 0});
  EXPECT_LE(ColourDistance(top, c.firstOnTop ? kRed : kGreen), 2);
  // Re-enabling the first reshuffles the live list; the picture stays.
  auto* first = GameObject::Find("B2")->GetComponent<SpriteRenderer>();
  // Switching the renderer off and on may move it in the list of live renderers, but must not make
  // it count as created later. In LaterCreatedOnTop the green block therefore has to stay on top.
  first->SetEnabled(false);
  first->SetEnabled(true);
  Step();
  EXPECT_LE(ColourDistance(At(Frame(), {0, 0}), top), 0);
}

// Each case but the first puts the red block on top although it was created earlier, so creation
// order alone cannot pass it. LayerBeatsOrder goes further and gives red the lower order, -5
// against 10. In FartherBehind green lies at z 2, 12 units from the camera against 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"LaterCreatedOnTop", "", "", "[0, 0, 0]", "[0, 0, 0]", false},
                      OrderCase{"HigherOrderOnTop", R"(, "sortingOrder": 1)", "", "[0, 0, 0]", "[0, 0, 0]", true},
                      OrderCase{"LayerBeatsOrder", R"(, "sortingLayer": "Front", "sortingOrder": -5)",
                                R"(, "sortingOrder": 10)", "[0, 0, 0]", "[0, 0, 0]", true},
                      OrderCase{"BackgroundLayerBehind", R"(, "sortingLayer": "Default")",
                                R"(, "sortingLayer": "Background")", "[0, 0, 0]", "[0, 0, 0]", true},
                      OrderCase{"FartherBehind", "", "", "[0, 0, 0]", "[0, 0, 2]", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(OffscreenTest, TintScaleAndFarClip) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[-4, 0, 0]", R"("color": {"r": 1, "g": 0, "b": 0, "a": 0.5})", 1),
                                     Block(3, "[4, 0, 25]", "", 3)})));
  // The second block is at z 25, which is 35 units from the camera at z -10: inside a far plane of
  // 100 and outside the later one of 20.
  Camera::main()->farClipPlane = 100;
  Step();
  Image img = Frame();
  EXPECT_LE(ColourDistance(At(img, {-4, 0}), {0.5f, 0, 0, 1}), 2) << "half-transparent red over black";
  // The block of one unit centred on -4 reaches from -4.5 to -3.5, so -4.7 must show the
  // background.
  EXPECT_LE(ColourDistance(At(img, {-4.7f, 0}), Color::black()), 0) << "a one-unit block is 10 pixels wide";
  // Three units around x 4 reach to 5.5 and up to 1.5, so this point is just inside the corner.
  EXPECT_LE(ColourDistance(At(img, {5.3f, 1.3f}), Color::white()), 0) << "a block scaled to 3 units";
  Camera::main()->farClipPlane = 20;
  Step();
  EXPECT_LE(ColourDistance(At(Frame(), {4, 0}), Color::black()), 0) << "beyond the far plane and still drawn";
}

// Pixel columns of the opaque pixels of a frame, for comparing shapes.
std::vector<std::pair<int, int>> Opaque(const Image& img, Color background) {
  // A pixel counts when a channel differs from the background by more than 8 steps. The list runs
  // row by row, so callers sort it before comparing two shapes.
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (ColourDistance(img.Get(x, y), background) > 8) out.push_back({x, y});
  return out;
}

TEST_F(OffscreenTest, ANegativeScaleMirrorsTheSpriteAboutItsPivot) {
  ASSERT_TRUE(LoadSceneJson(Objects({R"({"id": 2, "name": "Hero", "position": [0, 0, 0],
      "components": [{"type": "SpriteRenderer", "sprite": "hero"}]})"})));
  Step();
  auto right = Opaque(Frame(), Color::black());
  ASSERT_FALSE(right.empty());
  GameObject::Find("Hero")->transform()->SetLocalScale({-1, 1, 1});
  Step();
  auto left = Opaque(Frame(), Color::black());
  // The pivot sits between columns 79 and 80: mirroring maps column x to 159 - x.
  std::vector<std::pair<int, int>> mirrored;
  // World x 0 falls on the edge between two columns, so for example column 100 maps to 59 and
  // column 80 to 79.
  for (auto [x, y] : right) mirrored.push_back({159 - x, y});
  // Mirroring reverses the order within each row, so both lists are sorted into the same order
  // before they are compared.
  std::sort(mirrored.begin(), mirrored.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, mirrored);
  EXPECT_NE(left, right) << "the figure is not symmetric, so mirroring must change it";

  auto* r = GameObject::Find("Hero")->GetComponent<SpriteRenderer>();
  // The scale goes back to 1 first; with -1 still set, flipX would turn the figure round a second
  // time.
  GameObject::Find("Hero")->transform()->SetLocalScale({1, 1, 1});
  r->flipX = true;
  Step();
  auto flipped = Opaque(Frame(), Color::black());
  std::sort(flipped.begin(), flipped.end());
  EXPECT_EQ(flipped, left);
}

// Raises the threshold step by step and counts the pixels left: each step between 0 and 1 must
// remove some, and 1 must remove them all.
TEST_F(OffscreenTest, DissolveThresholdEatsTheSpriteAway) {
  ASSERT_TRUE(LoadSceneJson(Objects({R"({"id": 2, "name": "Hero", "scale": [4, 4, 1],
      "components": [{"type": "SpriteRenderer", "sprite": "hero", "material": "dissolve"}]})"})));
  // The renderer refers to the material by name, so the test relies on this load giving the same
  // object that the scene draws with.
  Material* m = Assets::Load<Material>("dissolve");
  ASSERT_TRUE(m);
  size_t previous = SIZE_MAX;
  size_t whole = 0;
  for (float t : {-0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    m->SetFloat("_Thresh", t);
    Step();
    size_t shown = Opaque(Frame(), Color::black()).size();
    // A threshold below 0 removes nothing, so this frame gives the full pixel count that the later
    // ones are measured against.
    if (t < 0) whole = shown;
    if (t > 0 && t < 1) {
      EXPECT_LT(shown, previous) << "_Thresh " << t;
      // At least a twentieth must remain below 1, so a sprite that vanishes too early fails even
      // though its count did go down.
      EXPECT_GT(shown, whole / 20) << "_Thresh " << t;
    }
    previous = shown;
  }
  EXPECT_EQ(previous, 0u) << "at 1 nothing is left";
  // Guards the test itself: with only a few pixels to begin with, the shrinking counts would prove
  // little.
  EXPECT_GT(whole, 500u);
}

TEST_F(OffscreenTest, SweepSpeedShowsTheSpriteFromTheLeft) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[0, 0, 0]", "", 4)})));
  auto sweep = Material::Create(ShaderKind::Sweep);
  // The renderer is given a plain pointer while the local variable owns the material, so that
  // variable has to live through the steps below.
  GameObject::Find("B2")->GetComponent<SpriteRenderer>()->material = sweep.get();
  struct Case {
    float speed;
    bool left, right;
  };
  // The block spans x -2 to 2, so the samples at -1 and 1 lie a quarter and three quarters of the
  // way across. At 0.5 the sprite is shown up to the middle, which includes the first sample and
  // not the second.
  for (Case c : {Case{0, false, false}, Case{0.5f, true, false}, Case{1, true, true}}) {
    sweep->SetFloat("_Speed", c.speed);
    Step();
    Image img = Frame();
    EXPECT_EQ(ColourDistance(At(img, {-1, 0}), Color::white()) == 0, c.left) << "_Speed " << c.speed;
    EXPECT_EQ(ColourDistance(At(img, {1, 0}), Color::white()) == 0, c.right) << "_Speed " << c.speed;
  }
}

TEST_F(OffscreenTest, LightsTintWhatTheyLight) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[-5, 0, 0]", ""), Block(3, "[5, 0, 0]", "")})));
  Step();
  EXPECT_LE(ColourDistance(At(Frame(), {5, 0}), Color::white()), 0) << "unlit without lights";

  GameObject* ambient = GameObject::Create("Ambient");
  auto* global = ambient->AddComponent<Light2D>();
  global->lightType = Light2DType::Global;
  // Colour times intensity gives what a white block should show: (1, 0.5, 0.5) * 0.5 is (0.5,
  // 0.25, 0.25).
  global->color = {1, 0.5f, 0.5f, 1};
  global->intensity = 0.5f;
  Step();
  EXPECT_LE(ColourDistance(At(Frame(), {5, 0}), {0.5f, 0.25f, 0.25f, 1}), 2);

  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform()->SetPosition({-5, 0, 0});
  auto* point = lamp->AddComponent<Light2D>();
  point->pointLightInnerRadius = 0.5f;
  point->pointLightOuterRadius = 1.5f;
  Step();
  Image img = Frame();
  EXPECT_LE(ColourDistance(At(img, {-5, 0}), Color::white()), 2) << "within the inner radius: full light";
  EXPECT_LE(ColourDistance(At(img, {5, 0}), {0.5f, 0.25f, 0.25f, 1}), 2) << "out of the point light's reach";
  // This point is 0.9 off on both axes, about 1.27 units from the lamp, so it lies between the
  // radii 0.5 and 1.5. Green above the ambient 0.25 shows the lamp still reaches it, and below
  // 0.95 that it is fading.
  Color fading = At(img, {-5.9f, 0.9f});
  EXPECT_GT(fading.g, 0.3f);
  EXPECT_LT(fading.g, 0.95f);

  // The lamp stays enabled with no strength while the ambient light is switched off. One live
  // light is enough to keep the scene lit, so the block turns black instead of going back to the
  // unlit white.
  point->intensity = 0;
  global->SetEnabled(false);
  Step();
  EXPECT_LE(ColourDistance(At(Frame(), {-5, 0}), Color::black()), 2) << "lights on, none reaching: dark";
}

TEST_F(OffscreenTest, LinesAndSplineShapesDrawAndFollowChanges) {
  ASSERT_TRUE(LoadSceneJson(Objects({
      R"({"id": 2, "name": "Line", "components": [{"type": "LineRenderer", "positions": [[-7, 3], [7, 3]],
          "startWidth": 0.6, "endWidth": 0.6, "startColor": "#FF0000", "endColor": "#0000FF"}]})",
      R"({"id": 3, "name": "Pool", "position": [-2, -3, 0], "components": [{"type": "SpriteShapeController",
          "fillColor": "#00FF00", "outlineColor": "#FFFFFF", "outlineWidth": 0.4,
          "spline": {"points": [{"position": [0, 0]}, {"position": [4, 0]}, {"position": [4, 2]},
                                {"position": [0, 2]}]}}]})"})));
  Step();
  Image img = Frame();
  // The sample is 0.2 units along a line of 14, so the gradient has already moved by about 4 of
  // 255 steps; the tolerance leaves room for that.
  EXPECT_LE(ColourDistance(At(img, {-6.8f, 3}), Color::red()), 12) << "the line's start colour";
  EXPECT_LE(ColourDistance(At(img, {6.8f, 3}), {0, 0, 1, 1}), 12) << "the line's end colour";
  // A width of 0.6 around y 3 ends at 3.3, so 3.5 is clear of the line.
  EXPECT_LE(ColourDistance(At(img, {0, 3.5f}), Color::black()), 0) << "wider than its width";
  // The spline is local to the object at (-2, -3), so the pool covers x -2 to 2 and y -3 to -1 in
  // the world.
  EXPECT_LE(ColourDistance(At(img, {0, -2}), {0, 1, 0, 1}), 0) << "filled inside";
  EXPECT_LE(ColourDistance(At(img, {0, -3}), Color::white()), 0) << "outlined along the bottom edge";
  EXPECT_LE(ColourDistance(At(img, {0, 0}), Color::black()), 0) << "nothing above the top edge";

  auto* shape = GameObject::Find("Pool")->GetComponent<SpriteShapeController>();
  // Index 3 puts the point between (4, 2) and (0, 2). In the world the peak is at (0, 1), so the
  // sample at the origin, black before, now lies in the fill.
  shape->spline.InsertPointAt(3, {2, 4, 0});  // a peak in the top edge
  GameObject::Find("Line")->GetComponent<LineRenderer>()->SetEnabled(false);
  Step();
  img = Frame();
  EXPECT_LE(ColourDistance(At(img, {0, 0}), {0, 1, 0, 1}), 0) << "the inserted point raised the fill";
  EXPECT_LE(ColourDistance(At(img, {0, 3}), Color::black()), 0) << "a hidden line is not drawn";
}

TEST_F(OffscreenTest, ALocalSpaceLineTurnsAndMovesWithItsObject) {
  // An aim line: authored along the object's right axis, the object turned a quarter up.
  ASSERT_TRUE(LoadSceneJson(Objects({R"({"id": 2, "name": "Aim", "position": [-2, -2, 0], "rotation": 90,
      "components": [{"type": "LineRenderer", "useWorldSpace": false, "positions": [[0, 0], [3, 0]],
                      "startWidth": 0.6, "endWidth": 0.6}]})"})));
  Step();
  Image img = Frame();
  // The quarter turn takes the local end (3, 0) to (0, 3), which is (-2, 1) in the world, so the
  // line passes through (-2, 0).
  EXPECT_LE(ColourDistance(At(img, {-2, 0}), Color::white()), 0) << "the line points up";
  EXPECT_LE(ColourDistance(At(img, {0, -2}), Color::black()), 0) << "not along the world's right axis";

  auto* line = GameObject::Find("Aim")->GetComponent<LineRenderer>();
  line->SetPositionCount(3);
  // With the object moved to (2, -2), this point turns to (-3, 3) and lands at (-1, 1). The new
  // stretch runs left from (2, 1) and crosses (0.5, 1).
  line->SetPosition(2, {3, 3, 0});  // then on to the left, in the object's frame
  GameObject::Find("Aim")->transform()->SetPosition({2, -2, 0});
  Step();
  img = Frame();
  EXPECT_LE(ColourDistance(At(img, {2, 0}), Color::white()), 0) << "the line came along with its object";
  EXPECT_LE(ColourDistance(At(img, {0.5f, 1}), Color::white()), 0) << "the added point";
  EXPECT_LE(ColourDistance(At(img, {-2, 0}), Color::black()), 0);

  LogCapture log;
  // Valid indices are 0 to 2 here. Setting one past the end logs an error and does not lengthen
  // the line; SetPositionCount does that.
  line->SetPosition(3, {});
  EXPECT_TRUE(log.Contains("position index 3 out of range (count 3)"));
  EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(OffscreenTest, DrawPassesRunBeforeAndAfterTheWorld) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[0, 0, 0]", R"("color": "#E03030")")})));
  // A pass with a negative order is drawn before the world and one with 1000 after it: the red
  // block covers the blue fill, and the white corner covers both. Passes draw in frame pixels, not
  // world units.
  int under = AddDrawPass(-1, [](Graphics& g) { g.FillRect({0, 0, 160, 90}, {0, 0, 1, 1}); });
  int over = AddDrawPass(1000, [](Graphics& g) { g.FillRect({0, 0, 10, 10}, Color::white()); });
  Step();
  Image img = Frame();
  EXPECT_LE(ColourDistance(img.Get(80, 45), kRed), 2);
  EXPECT_LE(ColourDistance(img.Get(40, 45), {0, 0, 1, 1}), 0);
  EXPECT_LE(ColourDistance(img.Get(5, 5), Color::white()), 0);
  // The numbers returned by AddDrawPass are what removes the passes; after the next step the
  // corner shows the camera's black background again.
  RemoveDrawPass(under);
  RemoveDrawPass(over);
  Step();
  EXPECT_LE(ColourDistance(Frame().Get(5, 5), Color::black()), 0);
}

TEST_F(OffscreenTest, TextIsMeasuredDrawnAndCached) {
  Graphics& g = Graphics::Get();
  Vector2 small = g.MeasureText("Gold", 12), big = g.MeasureText("Gold", 24), longer = g.MeasureText("Gold 100", 12);
  EXPECT_GT(small.x, 0);
  EXPECT_GT(big.x, small.x * 1.5f);
  EXPECT_GT(longer.x, small.x);
  // Asking twice for the same text and size must give the same texture, which shows that the
  // second call did not render it anew.
  EXPECT_EQ(g.TextTexture("Gold", 12), g.TextTexture("Gold", 12));
  Vector2 wrapped = g.MeasureText("one two three four", 12, 40);
  EXPECT_LE(wrapped.x, 40);
  // The four words cannot fit into 40 pixels on one line, so the height must be at least two
  // lines, less one pixel for rounding.
  EXPECT_GE(wrapped.y, 2.0f * g.LineHeight(12) - 1);

  AddDrawPass(1000, [](Graphics& gr) { gr.DrawText("Hi", 20, {10, 10}, {1, 1, 0, 1}); });
  Step();
  Image img = Frame();
  // Counts pixels close to yellow rather than exactly yellow, because the edges of the glyphs
  // blend into the background.
  int yellow = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 40; ++x) yellow += ColourDistance(img.Get(x, y), {1, 1, 0, 1}) < 40;
  EXPECT_GT(yellow, 20);
}

TEST_F(OffscreenTest, AScreenshotHoldsTheLastFrame) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[0, 0, 0]", R"("color": "#E03030")")})));
  Step();
  std::string path = saveDir + "/shot.png";
  ASSERT_TRUE(SaveScreenshot(path));
  Image back;
  std::string error;
  ASSERT_TRUE(Image::LoadPng(path, back, error)) << error;
  Image now = Frame();
  EXPECT_EQ(back.width, kWidth);
  // PNG is lossless, so the picture read back has to equal the frame byte for byte.
  EXPECT_EQ(back.rgba, now.rgba);
}

// A full device, or a disk that fills after a few bytes: the write fails, is
// an error, never "written", and leaves no cut-short file behind.
TEST_F(OffscreenTest, AScreenshotThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
  ASSERT_TRUE(LoadSceneJson(Objects({Block(2, "[0, 0, 0]", R"("color": "#E03030")")})));
  Step();
  {
    LogCapture log;
    // This Linux device can be opened, but each write to it fails as if the disk were full.
    EXPECT_FALSE(SaveScreenshot("/dev/full"));
    EXPECT_TRUE(log.Contains("Screenshot: /dev/full: cannot write the PNG")) << log.Lines().at(0).text;
    EXPECT_FALSE(log.Contains("Screenshot written"));
  }
  const std::string path = saveDir + "/shot.png";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Only the soft limit is lowered, so the process may raise it again afterwards without special
  // rights.
  rlimit small = before;
  small.rlim_cur = 16;  // bytes: the PNG signature and a little more
  // Going over the file size limit sends SIGXFSZ, which ends the process by default. With the
  // signal ignored the write fails with an error instead, and SaveScreenshot can report it.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  const bool saved = SaveScreenshot(path);
  // The limit and the handler are put back before the checks, so that output written by a failing
  // check is not cut off as well.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains("Screenshot: " + path + ": cannot write the PNG"));
  EXPECT_FALSE(log.Contains("Screenshot written"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The fixture scene against its stored picture. Run with GAME_UPDATE_REFERENCES=1 to store a new one.
TEST_F(OffscreenTest, TheFixtureSceneMatchesItsReferencePicture) {
  ASSERT_TRUE(LoadFixtureScene("render/reference.scene.json"));
  // Moving things have changed by then, but the picture is repeatable: the fixture seeds the
  // random numbers and the number of steps is fixed.
  Step(20);
  Image img = Frame();
  const std::string reference = FixturePath("render/reference.png");
  // Setting the variable to whatever value counts. The new picture is then read back and compared
  // with the frame it came from.
  if (std::getenv("GAME_UPDATE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(img.SavePng(reference, error)) << error;
  }
  Image expected;
  std::string error;
  ASSERT_TRUE(Image::LoadPng(reference, expected, error)) << error;
  // The sizes must agree before the loop, since it reads both pictures at the same coordinates.
  ASSERT_EQ(expected.width, img.width);
  ASSERT_EQ(expected.height, img.height);
  int worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int d = ColourDistance(img.Get(x, y), expected.Get(x, y));
      // Only a larger difference replaces the record, so on a tie the message names the first such
      // pixel, row by row from the top.
      if (d > worst) std::tie(worst, worstX, worstY) = std::tuple{d, x, y};
    }
  EXPECT_LE(worst, 6) << "largest difference at pixel (" << worstX << ", " << worstY << ")";
}

// Uses no fixture, so it prepares the environment and the quit flag itself and builds a
// RenderSystem directly.
TEST(WindowBackend, WithoutADisplaySuggestsOffscreenOrHeadless) {
  // No X server and no other video driver to fall back on.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  LogCapture log;
  Application::ResetQuit();
  RunOptions o;
  o.video = VideoMode::Window;
  {
    // The block ends the render system's life before the driver setting is removed below. A failed
    // window leaves it with the null backend, so the object can still be used and destroyed.
    RenderSystem rs(o);
    EXPECT_FALSE(rs.ok());
    EXPECT_STREQ(rs.graphics().backendName(), "null");
  }
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_TRUE(log.Contains("--offscreen")) ;
  EXPECT_TRUE(log.Contains("--headless"));
  // The quit request is global to the process, so it is cleared to keep it from reaching the tests
  // that run after this one.
  Application::ResetQuit();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace engine::test
