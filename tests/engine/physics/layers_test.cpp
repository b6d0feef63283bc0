/*
 * Tests collision layers from three sides: names and the ignore matrix read from settings, layer
 * names written in scene JSON, and matrix or layer changes made while contacts exist. The loader
 * tests check that an error text gives the path to the faulty member. The run-time tests step a
 * hero resting on a floor inside a trigger circle, then count the logged contact lines. Those
 * counts add up over a whole test, so a second enter shows as 2.
 */
#include <fstream>

#include "engine/data/SceneLoader.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Layers.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

// Gives the scene loader a component with a LayerMask to fill: Fields ties the JSON member "mask"
// to the field.
class MaskHolder : public Behaviour {
 public:
  LayerMask mask;
  void Fields(FieldSet& f) override { f("mask", mask); }
};

class LayersTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    TypeRegistry::Instance().Register<MaskHolder>("MaskHolder");
  }
  // Builds a scene document and returns its load errors.
  static std::vector<std::string> BuildErrors(const std::string& json) {
    // Calls BuildScene directly on a local scene, so that a document with errors yields its error
    // list for checking. The scene ends with the function; only the strings are returned.
    Scene scene("Bad", -1, Scene::Kind::Level);
    LoadErrors errors;
    SceneLoader::BuildScene(scene, Json::parse(json), "bad.scene.json", errors);
    return errors.list;
  }
};

TEST_F(LayersTest, NamesAndMatrixComeFromTheSettingsFile) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Player"), 10);
  EXPECT_EQ(Layers::NameToLayer("Enemy"), 11);
  EXPECT_EQ(Layers::LayerToName(3), "");
  // The pair is asked for in both orders because ignoring must be symmetric.
  const int item = Layers::NameToLayer("Item"), enemy = Layers::NameToLayer("Enemy");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(item, enemy));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(enemy, item));
  // Player and Enemy collide under the loaded settings; the contact tests below start from that.
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 11));
  // An unknown name adds no bit, so the result is 1024 | 2048 = 3072.
  EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy", "NoSuchLayer"}), (1 << 10) | (1 << 11));
}

TEST_F(LayersTest, SettingsFileErrorsNameTheFileAndMember) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The three number cases fail at different points. -1e39 and 1e300 fit a double but exceed the
  // largest float, about 3.4e38, so the settings code rejects them by range. -1e400 is too large
  // even for a double, so the JSON parser itself reports it, with another form of message.
  const Case cases[] = {
      {R"({"layers": ["Default", "A"], "ignoreCollisions": [["A", "B"]]})",
       "physics.json.ignoreCollisions[0]: unknown layer 'B'"},
      {R"({"layers": ["Default", "A", "A"]})", "physics.json.layers[2]: layer name 'A' is used twice"},
      {R"({"layers": ["Default"], "friction": 1})", "physics.json.friction: unknown member"},
      {R"({"gravity": 9.81})", "physics.json.gravity: expected [x, y]"},
      {R"({"gravity": [0, -1e39]})", "physics.json.gravity: -1e+39 is out of range"},
      {R"({"gravity": [1e300, 0]})", "physics.json.gravity: 1e+300 is out of range"},
      {R"({"gravity": [0, -1e400]})", "physics.json: gravity[1]: number overflow parsing '-1e400'"},
  };
  std::string path = saveDir + "/physics.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadSettings opens the file. Each case overwrites the one before.
    std::ofstream(path) << c.json;
    LoadErrors errors;
    EXPECT_FALSE(Physics2D::LoadSettings(path, errors));
    ASSERT_EQ(errors.list.size(), 1u);
    // Looks for the text inside the message, which leaves room for a folder in front of the file
    // name.
    EXPECT_NE(errors.list[0].find(c.expected), std::string::npos) << errors.list[0];
  }
  // A failed file leaves the settings as they were.
  EXPECT_EQ(Layers::NameToLayer("Player"), 10);
}

TEST_F(LayersTest, UnknownLayerNamesAreLoadErrors) {
  auto objectLayer = BuildErrors(R"({"objects": [{"id": 1, "name": "Crate", "layer": "Nope"}]})");
  ASSERT_EQ(objectLayer.size(), 1u);
  EXPECT_EQ(objectLayer[0], "bad.scene.json: Crate.layer: unknown layer 'Nope'");

  auto mask = BuildErrors(R"({"objects": [{"id": 1, "name": "Hero",
    "components": [{"type": "MaskHolder", "mask": {"layers": ["Ground", "Nope"]}}]}]})");
  ASSERT_EQ(mask.size(), 1u);
  EXPECT_NE(mask[0].find("bad.scene.json"), std::string::npos) << mask[0];
  // The index points at the faulty entry: "Ground" at 0 is known, "Nope" at 1 is not.
  EXPECT_NE(mask[0].find("Hero.MaskHolder.mask.layers[1]: unknown layer 'Nope'"), std::string::npos) << mask[0];
}

TEST_F(LayersTest, AuthoredMaskReadsLayerNames) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Hero",
    "components": [{"type": "MaskHolder", "mask": {"layers": ["Ground", "Wall"]}}]}]})"));
  LayerMask m = Get<MaskHolder>("Hero")->mask;
  EXPECT_EQ(m.value, LayerMask::GetMask({"Ground", "Wall"}));
  EXPECT_TRUE(m.Contains(Layers::NameToLayer("Wall")));
  EXPECT_FALSE(m.Contains(0));
}

// Ignoring a pair at run time ends the contacts already made; restoring it
// lets them form again.
TEST_F(LayersTest, ChangingTheMatrixRefiltersExistingContacts) {
  // The floor's top is at y 0 and the hero rests on it with its centre at 0.5. The aura's circle
  // spans y -1 to 5, so the hero is inside it from the start.
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Floor", "layer": "Enemy", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider2D", "size": [10, 1]}]},
    {"id": 2, "name": "Aura", "layer": "Enemy", "position": [0, 2, 0], "components": [
      {"type": "CircleCollider2D", "radius": 3, "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 3, "name": "Hero", "layer": "Player", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "ContactRecorder"}]}]})"));
  const int player = Layers::NameToLayer("Player"), enemy = Layers::NameToLayer("Enemy");
  Steps(30);
  EXPECT_NEAR(Obj("Hero")->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(CountLines("Aura: trigger enter Hero (tag Untagged)"), 1);

  Physics2D::IgnoreLayerCollision(player, enemy);
  Steps(1);
  EXPECT_EQ(CountLines("Hero: collision exit Floor (tag Untagged)"), 1);
  EXPECT_EQ(CountLines("Aura: trigger exit Hero (tag Untagged)"), 1);
  // With the floor ignored the hero sinks through it; a centre below 0 shows that the contact no
  // longer holds it up.
  Steps(20);
  EXPECT_LT(Obj("Hero")->transform()->position().y, 0);

  // The hero has sunk only a little and still overlaps the aura, so a new enter comes without
  // moving it back. Many more steps above would drop it out of the circle.
  Physics2D::IgnoreLayerCollision(player, enemy, false);
  Steps(2);
  EXPECT_EQ(CountLines("Aura: trigger enter Hero (tag Untagged)"), 2);
}

// Moving an object to a layer the matrix keeps apart ends its contacts at
// the next step; moving it back lets them form again.
TEST_F(LayersTest, ChangingAnObjectsLayerRefiltersItsContacts) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Floor", "layer": "Enemy", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider2D", "size": [10, 1]}]},
    {"id": 2, "name": "Aura", "layer": "Enemy", "position": [0, 2, 0], "components": [
      {"type": "CircleCollider2D", "radius": 3, "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 3, "name": "Hero", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "ContactRecorder"}]}]})"));
  const int player = Layers::NameToLayer("Player"), enemy = Layers::NameToLayer("Enemy");
  // Has no effect on the hero yet: it names no layer, so it is on layer 0 and still touches both
  // Enemy objects.
  Physics2D::IgnoreLayerCollision(player, enemy);
  Steps(30);
  ASSERT_EQ(CountLines("Aura: trigger enter Hero (tag Untagged)"), 1);

  // A plain field write; the contacts are filtered again when the next step runs.
  Obj("Hero")->layer = player;
  Steps(1);
  EXPECT_EQ(CountLines("Hero: collision exit Floor (tag Untagged)"), 1);
  EXPECT_EQ(CountLines("Aura: trigger exit Hero (tag Untagged)"), 1);
  Steps(20);
  EXPECT_LT(Obj("Hero")->transform()->position().y, 0);

  Obj("Hero")->layer = 0;
  Steps(2);
  EXPECT_EQ(CountLines("Aura: trigger enter Hero (tag Untagged)"), 2);
  // Puts the pair back to colliding, as the settings have it.
  Physics2D::IgnoreLayerCollision(player, enemy, false);
}

}  // namespace
}  // namespace engine::test
