// The tile layer: its grid merged into few colliders per (layer, tag), its
// slopes as a body meets them, its load errors, and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tags.h"
#include "engine/tiles/TileCollider2D.h"
#include "engine/tiles/TileGrid.h"
#include "engine/tiles/TileLayer.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Rows as a JSON list.
std::string RowsJson(const std::vector<std::string>& rows) {
  std::string s = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    s += i ? ", \"" : "\"";
    for (char ch : rows[i]) s += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    s += "\"";
  }
  return s + "]";
}

// A scene with one tile layer named Ground at `at`; `extra` adds objects.
std::string LayerScene(const std::string& palette, const std::vector<std::string>& rows,
                       const std::string& at = "[0, 0, 0]", const std::string& extra = "") {
  return R"({"objects": [{"name": "Ground", "position": )" + at +
         R"(, "components": [{"type": "TileLayer", "palette": )" + palette + R"(, "rows": )" + RowsJson(rows) +
         "}]}" + (extra.empty() ? "" : ", " + extra) + "]}";
}

const char* kGround = R"({"#": {"sprite": "Ground_Fill"}})";

std::vector<std::string> Repeat(int n, const std::string& row) { return std::vector<std::string>(n, row); }

class Tiles : public EngineTest {
 protected:
  static TileLayer& Layer() { return *GameObject::Find("Ground")->GetComponent<TileLayer>(); }
  // Fixtures Box2D holds for a collider, of one shape kind.
  static int Fixtures(const TileCollider2D& c, b2Shape::Type kind) {
    auto* world = PhysicsWorld::Find(*c.gameObject()->scene());
    if (!world) return 0;
    int n = 0;
    for (b2Body* b = world->world().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        n += PhysicsWorld::ColliderOf(f) == &c && f->GetShape()->GetType() == kind;
    return n;
  }
  std::vector<std::string> ErrorsOf(const std::string& json) {
    return SceneLoadErrors(json);
  }
};

struct MergeCase {
  const char* what;
  std::vector<std::string> rows;
  int boxes;
};

// Full cells of one group become as few boxes as a greedy merge gives, on one
// static body in the world; every full cell is covered exactly once.
TEST_F(Tiles, FullCellsMergeIntoFewBoxes) {
  std::string floorWithGap = std::string(140, '#') + "...." + std::string(156, '#');
  const MergeCase cases[] = {
      {"a 300 x 3 floor with a gap", Repeat(3, floorWithGap), 2},
      {"an L", {"#...", "#...", "####"}, 2},
      {"an upside-down L", {"####", "#...", "#..."}, 2},
      {"a checkerboard", {"#.#.", ".#.#", "#.#.", ".#.#"}, 8},
      {"a solid block", Repeat(4, "######"), 1},
      {"a frame", {"####", "#..#", "####"}, 4},
  };
  for (const MergeCase& c : cases) {
    ASSERT_NE(LoadSceneJson(LayerScene(kGround, c.rows)), nullptr) << c.what;
    Step(2);
    auto colliders = Layer().colliders();
    ASSERT_EQ(colliders.size(), 1u) << c.what;
    EXPECT_EQ(static_cast<int>(colliders[0]->boxes().size()), c.boxes) << c.what;
    EXPECT_EQ(Fixtures(*colliders[0], b2Shape::e_polygon), c.boxes) << c.what << ": fixtures in the world";
    EXPECT_EQ(colliders[0]->attachedRigidbody(), nullptr) << c.what << ": static";
    // Coverage, cell by cell.
    std::vector<uint8_t> marked;
    for (auto& r : c.rows)
      for (char ch : r) marked.push_back(ch == '#');
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
    std::vector<int> cover(marked.size(), 0);
    for (const CellRect& m : MergeCells(w, h, marked))
      for (int y = m.row; y < m.row + m.rows; ++y)
        for (int x = m.col; x < m.col + m.cols; ++x) ++cover[static_cast<size_t>(y * w + x)];
    for (size_t i = 0; i < marked.size(); ++i) ASSERT_EQ(cover[i], marked[i] ? 1 : 0) << c.what << " cell " << i;
  }
}

// Boxes sit where their cells are: the grid's top-left at the object, rows downward.
TEST_F(Tiles, TheFloorsBoxesCoverItsCellsInTheWorld) {
  ASSERT_NE(LoadSceneJson(LayerScene(kGround, {"....", "##.#"}, "[10, 5, 0]")), nullptr);
  Step(2);
  TileCollider2D& c = *Layer().colliders().at(0);
  ASSERT_EQ(c.boxes().size(), 2u);
  Bounds b = c.bounds();
  EXPECT_NEAR(b.min().x, 10, 0.02f);
  EXPECT_NEAR(b.max().x, 14, 0.02f);
  EXPECT_NEAR(b.max().y, 4, 0.02f) << "row 1's top lies one cell below the grid's top";
  EXPECT_NEAR(b.min().y, 3, 0.02f);
}

// Each (layer, tag) of the palette gets its own object with that layer and
// tag; cells of another group never merge with them; decoration collides not.
TEST_F(Tiles, EachLayerAndTagGetsItsOwnColliderObject) {
  Tags::Add("Respawn");
  const std::string palette = R"({
    "T": {"sprite": "Ground_Top"}, "#": {"sprite": "Ground_Fill", "layer": "Ground", "tag": "Untagged"},
    "W": {"sprite": "Wall_Stone", "layer": "Wall"}, "R": {"sprite": "Wall_Stone", "layer": "Wall", "tag": "Respawn"},
    "g": {"sprite": "Decor_Grass_Tuft", "shape": "none", "layer": "Water"}})";
  ASSERT_NE(LoadSceneJson(LayerScene(palette, {"g..WR", "TTTWR", "###WW"})), nullptr);
  Step(1);
  struct Want {
    const char* layer;
    const char* tag;
    std::vector<Vector2> sizes;  // of its boxes
  };
  const Want wants[] = {{"Ground", "Untagged", {{3, 2}}},  // the top and the fill merge: one group
                        {"Wall", "Untagged", {{1, 3}, {1, 1}}},
                        {"Wall", "Respawn", {{1, 2}}}};
  auto colliders = Layer().colliders();
  ASSERT_EQ(colliders.size(), std::size(wants));
  for (const Want& w : wants) {
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](TileCollider2D* c) {
      return Layers::LayerToName(c->gameObject()->layer) == w.layer && c->gameObject()->tag == w.tag;
    });
    ASSERT_NE(it, colliders.end()) << w.layer << "/" << w.tag;
    std::vector<Vector2> sizes;
    for (auto& b : (*it)->boxes()) sizes.push_back(b.size);
    EXPECT_EQ(sizes, w.sizes) << w.layer << "/" << w.tag;
  }
}

// A copy of a layer (a placed template, Instantiate) builds its own
// colliders, once, not on top of the original's.
TEST_F(Tiles, ACopyBuildsItsOwnCollidersOnce) {
  ASSERT_NE(LoadSceneJson(LayerScene(kGround, {"##.##"})), nullptr);
  Step(2);
  GameObject* copy = Instantiate(GameObject::Find("Ground"), Vector3{0, -5, 0}, Quaternion{});
  Step(2);
  auto colliders = copy->GetComponent<TileLayer>()->colliders();
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_EQ(colliders[0]->boxes().size(), 2u);
  EXPECT_EQ(Fixtures(*colliders[0], b2Shape::e_polygon), 2);
  EXPECT_NEAR(colliders[0]->bounds().max().y, -5, 0.02f);
}

// The palette is a table by character: it saves as an object and reads back
// whole; an override read over it changes the entries it names and keeps the rest.
TEST_F(Tiles, ThePaletteSavesAsATableAndAnOverrideChangesOnlyTheEntriesItNames) {
  ASSERT_NE(LoadSceneJson(LayerScene(R"({"#": {"sprite": "Ground_Fill"}, "/": {"sprite": "Ground_Slope", "shape": "slopeUp"}})",
                                     {"#/"})),
            nullptr);
  OrderedJson saved;
  FieldSet out(saved);
  Layer().Fields(out);
  EXPECT_EQ(saved["palette"]["/"]["shape"], "slopeUp");
  EXPECT_EQ(saved["palette"]["#"]["sprite"], "Ground_Fill");
  TileLayer copy;
  LoadErrors errors;
  Json in = Json::parse(saved.dump());
  FieldSet back(in, nullptr, &errors, "copy");
  copy.Fields(back);
  Json over = Json::parse(R"({"palette": {"#": {"sprite": "Wall_Stone"}, "W": {"sprite": "Wall_Stone", "layer": "Wall"}}})");
  FieldSet overriding(over, nullptr, &errors, "override");
  copy.Fields(overriding);
  EXPECT_TRUE(errors.empty()) << errors.Joined();
  ASSERT_EQ(copy.palette.size(), 3u);
  EXPECT_EQ(copy.palette["#"].sprite->assetName, "Wall_Stone");
  EXPECT_EQ(copy.palette["/"].shape, "slopeUp") << "kept";
  EXPECT_EQ(copy.palette["W"].layer, "Wall") << "added";
  EXPECT_EQ(copy.rows, std::vector<std::string>{"#/"});
}

struct SlopeCase {
  const char* what;
  std::vector<std::string> rows;  // a 45-degree ramp of two cells onto a floor two cells down, a wall beyond
  float dropX;                    // above the ramp's middle
  float footX;                    // where the ramp meets the floor
  float downhill;                 // -1: the ramp falls to the left
  float SurfaceAt(float x) const { return downhill < 0 ? x - (footX + 2) : (footX - 2) - x; }
};

// A plank dropped on a slope comes to lie on its surface: a slippery one
// slides down onto the floor below, a grippy one stays where it landed.
TEST_F(Tiles, ABodyOnASlopeSlidesOrStandsAsItsFrictionSays) {
  const std::string palette =
      R"({"#": {"sprite": "Ground_Fill"}, "/": {"sprite": "Ground_Slope", "shape": "slopeUp"},
          "\\": {"sprite": "Ground_Slope", "shape": "slopeDown", "flipX": true}})";
  const SlopeCase cases[] = {
      {"rising to the right", {"#......./##", "#....../###", "###########"}, 8, 7, -1},
      {"rising to the left", {"##\\.......#", "###\\......#", "###########"}, 3, 4, 1},
  };
  constexpr float kHalfThick = 0.1f;  // a plank 0.8 wide and 0.2 thick, too flat to tip over
  for (const SlopeCase& c : cases) {
    for (float friction : {0.0f, 8.0f}) {
      const std::string plank = R"({"name": "Plank", "position": [)" + std::to_string(c.dropX) + ", " +
                                std::to_string(c.SurfaceAt(c.dropX) + 0.4f) +
                                R"(, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.8, 0.2], "friction": )" +
                                std::to_string(friction) + "}]}";
      ASSERT_NE(LoadSceneJson(LayerScene(palette, c.rows, "[0, 0, 0]", plank)), nullptr) << c.what;
      auto colliders = Layer().colliders();
      ASSERT_EQ(colliders.size(), 1u);
      EXPECT_EQ(colliders[0]->triangles().size(), 2u) << c.what;
      Step(2);
      EXPECT_EQ(Fixtures(*colliders[0], b2Shape::e_polygon), 2 + static_cast<int>(colliders[0]->boxes().size()));
      StepSeconds(3);
      Vector3 at = GameObject::Find("Plank")->transform()->position();
      if (friction == 0) {
        EXPECT_GT((at.x - c.footX) * c.downhill, 0.3f) << c.what << ": slid past the ramp's foot, x " << at.x;
        EXPECT_NEAR(at.y, -2 + kHalfThick, 0.03f) << c.what << ": on the floor";
      } else {
        EXPECT_NEAR(at.x, c.dropX, 0.3f) << c.what << ": stood";
        // Flat on the ramp: its centre half its thickness above the 45-degree surface.
        EXPECT_NEAR((at.y - c.SurfaceAt(at.x)) / std::sqrt(2.0f), kHalfThick, 0.03f) << c.what << ": on the ramp";
      }
    }
  }
}

struct BadCase {
  const char* what;
  std::string palette;
  std::vector<std::string> rows;
  const char* message;  // a fragment an error line must hold
  std::string more = "";  // further fields of the component
};

// Bad authoring is a load error naming the file, the object and the field.
TEST_F(Tiles, EveryAuthoringFaultIsALoadErrorNamingFileObjectAndField) {
  const BadCase cases[] = {
      {"character not in the palette", kGround, {"##", "#X"},
       "Bad.scene.json: Ground.TileLayer.rows[1]: character 'X' at column 1 is not in the palette"},
      {"rows of unequal length", kGround, {"###", "##"},
       "Bad.scene.json: Ground.TileLayer.rows[1]: is 2 characters long, rows[0] is 3"},
      {"unknown sprite", R"({"#": {"sprite": "No_Such_Tile"}})", {"#"},
       "Bad.scene.json: Ground.TileLayer.palette.#.sprite:"},
      {"unknown layer", R"({"#": {"sprite": "Ground_Fill", "layer": "Lava"}})", {"#"},
       "Bad.scene.json: Ground.TileLayer.palette.#.layer: unknown layer 'Lava'"},
      {"unknown tag", R"({"#": {"sprite": "Ground_Fill", "tag": "Lava"}})", {"#"},
       "Bad.scene.json: Ground.TileLayer.palette.#.tag: unknown tag 'Lava'"},
      {"bad shape", R"({"/": {"sprite": "Ground_Slope", "shape": "ramp"}})", {"/"},
       "Bad.scene.json: Ground.TileLayer.palette./.shape: unknown shape 'ramp' (box, slopeUp, slopeDown or none)"},
      {"cell size of 0", kGround, {"#"}, "Bad.scene.json: Ground.TileLayer.cellSize: must be more than 0",
       R"(, "cellSize": 0)"},
      {"negative cell size", kGround, {"#"}, "Ground.TileLayer.cellSize: must be more than 0", R"(, "cellSize": -1)"},
      {"a key of two characters", R"({"##": {"sprite": "Ground_Fill"}})", {"."},
       "Ground.TileLayer.palette.##: a palette key is one plain character"},
      {"an entry for an empty cell", R"({".": {"sprite": "Ground_Fill"}})", {"."},
       "Ground.TileLayer.palette..: '.' is always an empty cell"},
      {"unknown entry field", R"({"#": {"sprite": "Ground_Fill", "solid": true}})", {"#"},
       "Ground.TileLayer.palette.#.solid: unknown field"},
      {"palette not an object", R"(["#"])", {"#"}, "Ground.TileLayer.palette: expected an object"},
      {"unknown sorting layer", kGround, {"#"}, "Ground.TileLayer.sortingLayer: unknown sorting layer 'Lava'",
       R"(, "sortingLayer": "Lava")"},
  };
  for (const BadCase& c : cases) {
    std::string json = LayerScene(c.palette, c.rows);
    if (!c.more.empty()) json.replace(json.find(R"(, "palette")"), 0, c.more);
    auto errors = ErrorsOf(json);
    bool found = std::any_of(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(c.message) != std::string::npos; });
    EXPECT_TRUE(found) << c.what << ": no error line holds \"" << c.message << "\"; got "
                       << (errors.empty() ? "none" : errors.front());
  }
  // Decoration needs no layer of the physics (its layer and tag are not read).
  EXPECT_NE(LoadSceneJson(LayerScene(R"({"g": {"sprite": "Decor_Grass_Tuft", "shape": "none", "layer": "Lava"}})",
                                     {"g."})),
            nullptr);
}

}  // namespace
}  // namespace engine::test
