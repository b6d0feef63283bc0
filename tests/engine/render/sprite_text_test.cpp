/*
 * Checks how sprites and materials are read: the text grid format straight from a string, then
 * named assets from a content folder on disk. The parser tests need no fixture and compare single
 * pixels or the whole error text. The asset tests load through Assets, either from the fixture's
 * own content or from files they write under saveDir, making that folder or one inside it the
 * content directory before loading by name. A failed load is expected to return nothing and to
 * leave its reason in an error string or the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

TEST(SpriteText, ReadsPaletteRowsPivotAndScale) {
  const char* text =
      "# two by three\n"
      "pixelsPerUnit: 16\n"
      "pivot: 0.5 0\n"
      "palette:\n"
      "  . transparent\n"
      "  R #FF0000\n"
      "  g #00FF0080\n"
      "\n"
      "rows:\n"
      "  R.\n"
      "  .g\n"
      "  gR\n";
  std::string error;
  auto s = ParseSpriteText(text, "a.sprite.txt", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->rect, (IntRect{0, 0, 2, 3}));
  EXPECT_EQ(s->pixelsPerUnit, 16);
  EXPECT_EQ(s->pivot, (Vector2{0.5f, 0}));
  const Image& img = s->texture->image();
  // The first grid row is y = 0 in the image, so (1, 1) is the g of the second row, whose alpha of
  // 80 in hex is 128 of 255, and (1, 2) is the R of the third.
  EXPECT_EQ(img.Get(0, 0), Color::red());
  EXPECT_EQ(img.Get(1, 0).a, 0);
  EXPECT_EQ(img.Get(1, 1), (Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_EQ(img.Get(1, 2), Color::red());
  // Three rows at 16 pixels a unit are 0.1875 units high; with a pivot y of 0 the sprite's lower
  // bound lies on the pivot itself.
  EXPECT_FLOAT_EQ(s->size().y, 3 / 16.0f);
  EXPECT_FLOAT_EQ(s->boundsMin().y, 0);
}

struct BadGrid {
  const char* name;
  const char* text;
  const char* message;  // the whole error, file and line included
  // googletest finds this by argument-dependent lookup and prints the case's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const BadGrid& c, std::ostream* os) { *os << c.name; }
};

class SpriteTextErrors : public ::testing::TestWithParam<BadGrid> {};

TEST_P(SpriteTextErrors, NameTheFileAndLine) {
  std::string error;
  EXPECT_FALSE(ParseSpriteText(GetParam().text, "x.sprite.txt", error));
  EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTextErrors,
    ::testing::Values(
        BadGrid{"UnknownCharacter", "palette:\n  R #FF0000\nrows:\n  RR\n  RQ\n",
                "x.sprite.txt:5: unknown palette character 'Q' in column 2"},
        BadGrid{"UnevenRow", "palette:\n  R #FF0000\nrows:\n  RRR\n  RR\n",
                "x.sprite.txt:5: row 2 is 2 characters wide, the first row is 3"},
        BadGrid{"BadColour", "palette:\n  R #FF00\n",
                "x.sprite.txt:2: bad colour '#FF00' (expected #RRGGBB, #RRGGBBAA, transparent or a name of the game "
                "palette)"},
        BadGrid{"TwiceGivenCharacter", "palette:\n  R #FF0000\n  R #00FF00\n",
                "x.sprite.txt:3: palette character 'R' is given twice"},
        BadGrid{"UnknownSetting", "# ok\nscale: 2\n", "x.sprite.txt:2: unknown setting 'scale'"},
        BadGrid{"BadPivot", "pivot: 0.5\n", "x.sprite.txt:1: pivot must be two numbers, x and y"},
        BadGrid{"ZeroScale", "pixelsPerUnit: 0\n", "x.sprite.txt:1: pixelsPerUnit must be a positive number"},
        BadGrid{"NoRows", "palette:\n  R #FF0000\n", "x.sprite.txt: no rows of pixels"},
        BadGrid{"MissingImage", "image: nowhere.png\n",
                "x.sprite.txt:1: nowhere.png: cannot read the image (cannot open the file)"}),
    [](const auto& info) { return info.param.name; });

class SpriteAssets : public RenderFixtureTest {};

TEST_F(SpriteAssets, LoadByNameFromTextAndFromAPngSheet) {
  std::string error;
  Sprite* hero = Assets::Load<Sprite>("hero", &error);
  ASSERT_TRUE(hero) << error;
  EXPECT_EQ(hero->rect, (IntRect{0, 0, 8, 11}));
  EXPECT_EQ(hero->pivot, (Vector2{0.5f, 0}));
  EXPECT_EQ(Assets::Load<Sprite>("hero"), hero);  // loaded once

  Sprite* cell = Assets::Load<Sprite>("sheet", &error);
  ASSERT_TRUE(cell) << error;
  EXPECT_EQ(cell->rect, (IntRect{2, 0, 2, 2}));
  // The texture holds the whole sheet and the sprite only a rect in it, so pixels are looked up
  // from the rect's own left edge, x = 2.
  EXPECT_EQ(cell->texture->image().Get(cell->rect.x, 0), (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(cell->size().x, 1);
}

TEST_F(SpriteAssets, APlainPngIsAWholePictureSpriteCentredAtItsPivot) {
  Image picture(4, 2);
  picture.Set(0, 0, Color::red());
  picture.Set(3, 1, {0, 0, 1, 0.5f});
  std::filesystem::create_directories(saveDir + "/sprites");
  std::string error;
  ASSERT_TRUE(picture.SavePng(saveDir + "/sprites/crate.png", error)) << error;
  Application::SetContentDirectory(saveDir);

  // With no .sprite.txt written beside it, the PNG alone makes the sprite: the whole picture as
  // rect, a centred pivot and 100 pixels a unit.
  Sprite* s = Assets::Load<Sprite>("crate", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->rect, (IntRect{0, 0, 4, 2}));
  EXPECT_EQ(s->pivot, (Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100);
  EXPECT_EQ(s->texture->image().rgba, picture.rgba);

  std::ofstream(saveDir + "/sprites/broken.png") << "not a picture";
  EXPECT_FALSE(Assets::Load<Sprite>("broken", &error));
  EXPECT_NE(error.find(saveDir + "/sprites/broken.png: cannot read the image"), std::string::npos) << error;
}

// The start of a PNG file stating a size: the signature and the header chunk, no pixels.
void WritePngHeader(const std::string& path, uint32_t w, uint32_t h) {
  std::ofstream out(path, std::ios::binary);
  out.write("\x89PNG\r\n\x1a\n", 8);
  // Sizes go in with the highest byte first, as PNG stores them: 20000 is 0x4E20 and becomes 0, 0,
  // 0x4E, 0x20.
  const unsigned char chunk[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                 static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                                 static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
                                 static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h),
                                 8, 6, 0, 0, 0, 0, 0, 0, 0};
  out.write(reinterpret_cast<const char*>(chunk), sizeof chunk);
}

TEST_F(SpriteAssets, SpriteFilesStayInsideTheContentFolderAndTheSizeLimits) {
  const std::string content = saveDir + "/content", sprites = content + "/sprites";
  std::filesystem::create_directories(sprites);
  std::string error;
  ASSERT_TRUE(Image(4, 2).SavePng(sprites + "/sheet.png", error)) << error;
  ASSERT_TRUE(Image(4, 2).SavePng(saveDir + "/outside.png", error)) << error;  // beside the content folder
  ASSERT_TRUE(Image(4, 2).SavePng(content + "/outside.png", error)) << error;  // beside its sprites
  ASSERT_TRUE(Image(Image::kMaxSide + 1, 1).SavePng(sprites + "/wide.png", error)) << error;
  // These files have no pixel data, yet the expected errors speak of the size, so it must be
  // judged from the header alone. 4097 * 4097 is 16785409 pixels, although 4097 is well under the
  // 8192 allowed for a side.
  WritePngHeader(sprites + "/huge.png", 20000, 20000);
  WritePngHeader(sprites + "/square.png", 4097, 4097);  // each side allowed, not all the pixels
  Application::SetContentDirectory(content);
  struct Case {
    const char* name;
    const char* text;  // the .sprite.txt; nullptr: the sprite is the PNG of that name
    const char* message;
  };
  // The outside.png files do exist, so the climbing names are refused for what they are and not
  // for a missing file. In the overflow row 2147483600 + 100 passes the largest 32-bit int,
  // 2147483647, so a right edge added up in int could wrap and seem to lie inside the image.
  const Case cases[] = {
      {"climb", "image: ../../outside.png\n", "climb.sprite.txt:1: the name '../../outside.png' is refused"},
      {"absolute", "image: /etc/passwd\n", "absolute.sprite.txt:1: the name '/etc/passwd' is refused: it is absolute"},
      {"overflow", "image: sheet.png\nrect: 2147483600 0 100 1\n", "overflow.sprite.txt:1: rect lies outside the 4x2 image"},
      {"../outside", nullptr, "the name '../outside' is refused: its '..' part leaves the content folder"},
      {"wide", nullptr, "sprites/wide.png: 8193x1 pixels is above the limit of 8192 pixels a side"},
      {"huge", nullptr, "sprites/huge.png: 20000x20000 pixels is above the limit"},
      {"square", nullptr, "sprites/square.png: 4097x4097 pixels is above the limit"},
  };
  for (const Case& c : cases) {
    if (c.text) std::ofstream(sprites + "/" + c.name + ".sprite.txt") << c.text;
    // A message left from the row before must not satisfy this row's check.
    error.clear();
    EXPECT_FALSE(Assets::Load<Sprite>(c.name, &error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_TRUE(Assets::Load<Sprite>("sheet", &error)) << error;
}

TEST_F(SpriteAssets, AMissingSpriteNamesItsFile) {
  std::string error;
  EXPECT_FALSE(Assets::Load<Sprite>("nope", &error));
  EXPECT_NE(error.find("sprite 'nope': missing file " + FixturePath("render") + "/sprites/nope.sprite.txt"),
            std::string::npos)
      << error;
}

TEST_F(SpriteAssets, ASceneNamingAMissingSpriteOrLayerFailsToLoad) {
  LogCapture log;
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "A",
      "components": [{"type": "SpriteRenderer", "sprite": "nope"}]}]})"));
  EXPECT_TRUE(log.Contains("missing file")) << "no error naming the sprite file";
  // The sprite exists this time, so it is the layer that must fail the scene.
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "A",
      "components": [{"type": "SpriteRenderer", "sprite": "hero", "sortingLayer": "Sky"}]}]})"));
  EXPECT_TRUE(log.Contains("unknown sorting layer 'Sky'"));
}

TEST_F(SpriteAssets, MaterialsLoadTheirParametersOrNameTheirFault) {
  Material* m = Assets::Load<Material>("dissolve");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader, ShaderKind::Dissolve);
  EXPECT_FLOAT_EQ(m->GetFloat("_Thresh"), 0.5f);
  EXPECT_EQ(m->GetColor("_EdgeColor"), (Color{1, 160 / 255.0f, 32 / 255.0f, 1}));

  std::filesystem::create_directories(saveDir + "/materials");
  std::ofstream(saveDir + "/materials/glow.json") << R"({"shader": "Glow"})";
  Application::SetContentDirectory(saveDir);
  std::string error;
  EXPECT_FALSE(Assets::Load<Material>("glow", &error));
  EXPECT_EQ(error, saveDir + "/materials/glow.json: shader: expected \"Sprite\", \"Dissolve\" or \"Sweep\"");
  // 1e39 is a valid JSON number and fits a double, but it is above the largest float, about
  // 3.4e38.
  std::ofstream(saveDir + "/materials/hot.json") << R"({"shader": "Dissolve", "floats": {"_Thresh": 1e39}})";
  EXPECT_FALSE(Assets::Load<Material>("hot", &error));
  EXPECT_EQ(error, saveDir + "/materials/hot.json: floats._Thresh: 1e+39 is out of range");
}

}  // namespace
}  // namespace engine::test
