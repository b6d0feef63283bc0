// The data check over the game's art: a tile, character or prop frame of one
// flat colour is refused, and sprites may name the colours of the game palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/data/Assets.h"
#include "engine/data/DataCheck.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Two by two pixels: all one grey, one grey around a transparent hole, and two greys.
constexpr const char* kFlat = "pixelsPerUnit: 16\npalette:\n  g #4E4E5E\nrows:\n  gg\n  gg\n";
// The hole must not count as a second colour: the three grey pixels alone still make this drawing
// flat, which FlatSilhouetteInAScene expects.
constexpr const char* kFlatWithHole = "pixelsPerUnit: 16\npalette:\n  . transparent\n  g #4E4E5E\nrows:\n  g.\n  gg\n";
// Two opaque greys are enough to pass, so this drawing serves as the harmless filler wherever a
// case needs a sprite that raises no error.
constexpr const char* kShaded = "pixelsPerUnit: 16\npalette:\n  g #4E4E5E\n  G #6E6E80\nrows:\n  gG\n  Gg\n";

// The sprite sits on a child object, so an expected error has to spell the whole path, as in
// Ground/Tile.SpriteRenderer.sprite, and not just the object's own name.
std::string SceneDrawing(const std::string& sprite, const std::string& component = "SpriteRenderer") {
  return R"({"objects": [{"name": "Ground", "children": [{"name": "Tile", "components": [{"type": ")" + component +
         R"(", "sprite": ")" + sprite + R"("}]}]}]})";
}

// The sprite under test is the second frame, after a shaded one, so a fault has to be reported as
// frames[1]. There is no death clip, which keeps the minimum frame counts out of these cases.
std::string AnimationShowing(const std::string& sprite) {
  return R"({"states": [{"name": "Idle", "clip": "idle"}], "clips": [{"name": "idle", "loop": true,
             "frames": [{"sprite": "Shaded", "time": 0.1}, {"sprite": ")" +
         sprite + R"(", "time": 0.1}]}]})";
}

// A controller whose clips show each named clip with `frames` shaded frames.
std::string ClipsOf(const std::map<std::string, int>& frames) {
  // The map hands its clips over sorted by name, not in the order a case writes them. A count of 0
  // skips the inner loop and gives an empty frames list, which is how CharacterWithAnEmptyHurt is
  // made.
  std::string clips;
  for (auto& [name, count] : frames) {
    std::string list;
    for (int i = 0; i < count; ++i) list += std::string(list.empty() ? "" : ", ") + R"({"sprite": "Shaded", "time": 0.1})";
    clips += std::string(clips.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "frames": [)" + list + "]}";
  }
  // The single state plays 'idle', so each map passed in has an 'idle' entry; without one the
  // state would name a clip that the controller lacks.
  return R"({"states": [{"name": "Idle", "clip": "idle"}], "clips": [)" + clips + "]}";
}

// One row of the table: what to put into the content folder and which single error, if one, the
// data check should then give.
struct ArtCase {
  const char* what;
  std::map<std::string, std::string> files;  // path in the content folder -> text
  const char* fault;                          // a fragment of the one error expected, or "" for none
  // GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
  // the bytes of the struct.
  friend void PrintTo(const ArtCase& c, std::ostream* os) { *os << c.what; }
};

class ArtCheck : public EngineTest, public ::testing::WithParamInterface<ArtCase> {};

// Starts from a small game that has one scene showing the shaded sprite, lays the case's files
// over it and checks the result. Both flat sprites are in the folder in every case, so the cases
// expecting no error also show that a flat file is accepted as long as no world sprite uses it.
TEST_P(ArtCheck, RefusesWorldSpritesOfOneFlatColour) {
  const ArtCase& c = GetParam();
  const std::string root = saveDir + "/content";
  std::map<std::string, std::string> files = {{"build.json", R"({"scenes": ["Level"]})"},
                                              {"sprites/Flat.sprite.txt", kFlat},
                                              {"sprites/FlatWithHole.sprite.txt", kFlatWithHole},
                                              {"sprites/Shaded.sprite.txt", kShaded},
                                              {"scenes/Level.scene.json", SceneDrawing("Shaded")}};
  // Assignment replaces a default file of the same path and adds a new one otherwise: a case
  // giving scenes/Level.scene.json swaps the scene, while one giving templates/Crate.json keeps
  // the shaded scene beside it.
  for (auto& [path, text] : c.files) files[path] = text;
  UseContentFolder(root, files);
  ExpectOneFaultOrNone(c.fault);
}

// Each failing case breaks one rule only, since one error is expected. For example, 'walk' with 2
// frames falls short of 4 while its 'idle' with 2 and 'death' with 3 just reach their minimum. The
// names also become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtCheck,
    ::testing::Values(
        ArtCase{"FlatTileInAScene",
                {{"scenes/Level.scene.json", SceneDrawing("Flat")}},
                "Level.scene.json: Ground/Tile.SpriteRenderer.sprite: sprite 'Flat' is one flat colour (#4E4E5EFF)"},
        ArtCase{"FlatSilhouetteInAScene",
                {{"scenes/Level.scene.json", SceneDrawing("FlatWithHole")}},
                "sprite 'FlatWithHole' is one flat colour"},
        ArtCase{"FlatPropInATemplate",
                {{"templates/Crate.json",
                  R"({"name": "Crate", "children": [{"name": "Art", "components": [{"type": "SpriteRenderer", "sprite": "Flat"}]}]})"}},
                "templates/Crate.json: Crate/Art.SpriteRenderer.sprite: sprite 'Flat' is one flat colour"},
        ArtCase{"FlatCharacterFrame",
                {{"animations/Hero.json", AnimationShowing("Flat")}},
                "animations/Hero.json: clips 'idle'.frames[1]: sprite 'Flat' is one flat colour"},
        ArtCase{"ShadedEverywhere",
                {{"animations/Hero.json", AnimationShowing("Shaded")},
                 {"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "Shaded"}]})"}},
                ""},
        // A panel of the interface may be one colour: only what is drawn in the world is checked.
        // A controller with a death clip is a character's and needs its frames; a prop's clips may be short.
        ArtCase{"CharacterWithEveryFrame",
                {{"animations/Hero.json",
                  ClipsOf({{"idle", 2}, {"walk", 4}, {"attack2", 3}, {"hurt", 1}, {"death", 3}, {"jump", 1}})}},
                ""},
        ArtCase{"CharacterWalkingOnTwoFrames",
                {{"animations/Hero.json", ClipsOf({{"idle", 2}, {"walk", 2}, {"death", 3}})}},
                "animations/Hero.json: clips 'walk' has 2 frames; a character's 'walk' needs at least 4"},
        ArtCase{"CharacterRunningOnThreeFrames",
                {{"animations/Hero.json", ClipsOf({{"idle", 2}, {"run", 3}, {"death", 3}})}},
                "clips 'run' has 3 frames; a character's 'run' needs at least 4"},
        ArtCase{"CharacterWithAShortStrike",
                {{"animations/Hero.json", ClipsOf({{"idle", 2}, {"attack1", 2}, {"death", 3}})}},
                "clips 'attack1' has 2 frames; a character's 'attack1' needs at least 3"},
        ArtCase{"CharacterStandingOnOneFrame",
                {{"animations/Hero.json", ClipsOf({{"idle", 1}, {"death", 3}})}},
                "clips 'idle' has 1 frames; a character's 'idle' needs at least 2"},
        ArtCase{"CharacterFallingOnTwoFrames",
                {{"animations/Hero.json", ClipsOf({{"idle", 2}, {"death", 2}})}},
                "clips 'death' has 2 frames; a character's 'death' needs at least 3"},
        ArtCase{"CharacterWithAnEmptyHurt",
                {{"animations/Hero.json", ClipsOf({{"idle", 2}, {"hurt", 0}, {"death", 3}})}},
                "clips 'hurt' has 0 frames; a character's 'hurt' needs at least 1"},
        ArtCase{"PropWithoutADeath",
                {{"animations/Tree.json", ClipsOf({{"idle", 1}, {"walk", 1}})}},
                ""},
        ArtCase{"FlatPanelOfTheInterface",
                {{"scenes/Level.scene.json",
                  R"({"objects": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                      {"type": "Image", "sprite": "Flat"}]}]})"}},
                ""}),
    [](const auto& info) { return info.param.what; });

// Works on a folder of its own with a palette and one sprite; the tests add further files under
// the root that Write returns.
class GamePalette : public EngineTest {
 protected:
  std::string Write(const std::string& palette, const std::string& sprite) {
    const std::string root = saveDir + "/palette";
    std::filesystem::create_directories(root + "/sprites");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before a test loads it.
    std::ofstream(root + "/sprites/Palette.txt") << palette;
    std::ofstream(root + "/sprites/Tile.sprite.txt") << sprite;
    Application::SetContentDirectory(root);
    return root;
  }
};

// Mixes palette names with a transparent entry and a literal colour in one sprite, so both ways of
// giving a colour have to work side by side.
TEST_F(GamePalette, SpritesNameItsColoursAndAnUnknownNameIsAnError) {
  const std::string root = Write("# the game's colours\nmoss #5E9A34\nmoss_dark #3F7226C0\n",
                                 "palette:\n  . transparent\n  m moss\n  M moss_dark\n  r #FF0000\nrows:\n  mM\n  r.\n");
  std::string error;
  Sprite* tile = Assets::Load<Sprite>("Tile", &error);
  ASSERT_TRUE(tile) << error;
  const Image& img = tile->texture->image();
  // Pixels are addressed as column, row from the top: 'mM' fills (0, 0) and (1, 0), and 'r' below
  // lands at (0, 1).
  EXPECT_EQ(img.Get(0, 0), (Color{0x5E / 255.0f, 0x9A / 255.0f, 0x34 / 255.0f, 1}));
  // The palette line has eight digits, so the last pair is the alpha: C0 is 192, giving 192 / 255.
  EXPECT_EQ(img.Get(1, 0), (Color{0x3F / 255.0f, 0x72 / 255.0f, 0x26 / 255.0f, 0xC0 / 255.0f}));
  EXPECT_EQ(img.Get(0, 1), Color::red());

  // The unknown name stands on the second line of the text, hence the ':2:' in the expected error.
  // A failed load returns null and fills the error string.
  std::ofstream(root + "/sprites/Odd.sprite.txt") << "palette:\n  m mud\nrows:\n  m\n";
  EXPECT_FALSE(Assets::Load<Sprite>("Odd", &error));
  EXPECT_EQ(error, root + "/sprites/Odd.sprite.txt:2: bad colour 'mud' (expected #RRGGBB, #RRGGBBAA, transparent or a "
                          "name of the game palette)");
}

// The fault lies in the palette and not in a sprite, and it must be reported once, with the line
// where it occurs.
TEST_F(GamePalette, AMalformedPaletteIsOneErrorOfTheDataCheckNamingItsLine) {
  struct Bad {
    const char* palette;
    const char* fault;
  };
  const Bad cases[] = {{"moss #5E9A34\nmoss #3F7226\n", "Palette.txt:2: colour 'moss' is named twice"},
                       {"# ok\nmoss\n", "Palette.txt:2: expected a name, a space and a colour (#RRGGBB or #RRGGBBAA)"},
                       {"moss green\n", "Palette.txt:1: expected a name, a space and a colour"}};
  for (const Bad& c : cases) {
    // The sprite uses two different literal colours and no palette name, so it adds no error of
    // its own and the total of 1 belongs to the palette.
    const std::string root = Write(c.palette, "palette:\n  a #101010\n  b #202020\nrows:\n  ab\n");
    std::ofstream(root + "/build.json") << R"({"scenes": ["Level"]})";
    std::filesystem::create_directories(root + "/scenes");
    // An empty scene is enough to satisfy the one that build.json lists.
    std::ofstream(root + "/scenes/Level.scene.json") << R"({"objects": []})";
    LoadErrors errors;
    EXPECT_EQ(CheckAllData(errors), 1) << c.palette << errors.Joined();
    EXPECT_TRUE(std::any_of(errors.list.begin(), errors.list.end(),
                            [&](const std::string& e) { return e.find(c.fault) != std::string::npos; }))
        << c.palette << ": got " << errors.Joined();
    // Every case writes to the same root, so the folder is emptied to keep one case's files out of
    // the next.
    std::filesystem::remove_all(root);
  }
}

}  // namespace
}  // namespace engine::test
