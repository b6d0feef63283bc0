// Authored data: strict loading, templates with overrides, configuration
// assets, references by id, load-time binding checks and the data check.
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/data/Assets.h"
#include "engine/data/DataCheck.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/StateDump.h"
#include "engine/runtime/Application.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Feeds JSON, as text or from files, through the scene, template and asset loaders and checks what
// was built or which error lines came out. The small types below list their fields in a Fields
// method, and that one list serves loading, saving, zeroing and the state dump. The fixture
// registers them by name before a test loads anything, since an unregistered component type is a
// load error. A bad file must give error text and leave the running scene alone. The last tests
// follow scene switches by name, build index and file path.
enum class Kind : int32_t { None = 0, Ten = 10, Twenty = 20 };

// It has no base class: a plain struct with a Fields method can be an element of a list field. The
// initialiser "unset" lets the zeroing test tell a cleared label from a fresh one.
struct Waypoint {
  float at = 0;
  std::string label = "unset";
  void Fields(FieldSet& f) {
    f("at", at);
    f("label", label);
  }
};

// A configuration asset holding a number, a list of enums, a reference and a list of structs, so
// one file covers several sorts of field. Components refer to it by asset name, such as "Tuning".
class TestTuning : public ScriptableObject {
 public:
  float speed = 1;
  std::vector<Kind> kinds;
  Ref<GameObject> coin;
  std::vector<Waypoint> steps;
  void Fields(FieldSet& f) override {
    // The text is the key in the JSON file and has to match it letter for letter; a key not listed
    // here is reported as an unknown field.
    f("speed", speed);
    f("kinds", kinds);
    f("coin", coin);
    f("steps", steps);
  }
};

// Holds one reference to an asset and one to a component. In the data target names an object, by
// id or by template name, and the loader picks a Recorder on it.
class TuningUser : public Behaviour {
 public:
  Ref<TestTuning> tuning;
  Ref<Recorder> target;
  void Fields(FieldSet& f) override {
    f("tuning", tuning);
    f("target", target);
  }
};

// Names a method that must exist on its own object, like a button binding.
class Binder : public Behaviour {
 public:
  std::string method;
  void Fields(FieldSet& f) override { f("method", method); }
  // Checks the name against the methods that the components of this object register. Beside a
  // Recorder "Ping" passes, because Recorder::Methods lists it, and "Pong" does not. Error is
  // given only the field name; the context puts file, object and type in front, as in
  // "Bad.scene.json: P/Q.Binder.method".
  void OnLoaded(LoadContext& ctx) override {
    if (!LoadContext::ObjectHasMethod(*gameObject(), method)) ctx.Error("method", "no component registers '" + method + "'");
  }
};

// A colour, a small unsigned number and a float, for the value checks.
class Paint : public Component {
 public:
  Color tint;
  // Holds 0 to 255. The fault table tries -1 and 256, one past each end, which must be refused and
  // not wrapped to 255 and 0.
  uint8_t alpha = 255;
  // The largest float is about 3.4e38, so 1e39 fits the double it can be parsed as but not this
  // field.
  float gloss = 0;
  void Fields(FieldSet& f) override {
    f("tint", tint);
    f("alpha", alpha);
    f("gloss", gloss);
  }
};

class Data : public EngineTest {
 protected:
  // The registrations come before any load because type names are looked up while a scene is read.
  // The content directory is the fixture folder, so a name such as "Coin" finds the template
  // there. Events() is one static list for the whole process and would otherwise still hold the
  // lines of an earlier test.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes();
    TypeRegistry::Instance().Register<TuningUser>("TuningUser");
    TypeRegistry::Instance().Register<Binder>("Binder");
    TypeRegistry::Instance().Register<Paint>("Paint");
    Assets::RegisterConfigType<TestTuning>("TestTuning");
    Application::SetContentDirectory(FixturePath("engine"));
    Events().clear();
  }
  // The load error lines of a scene given as JSON text.
  std::vector<std::string> ErrorsOf(const std::string& json) {
    return SceneLoadErrors(json);
  }
};

TEST_F(Data, PlacedTemplatesTakeOverridesAndReferencesResolveByIdAndName) {
  ASSERT_NE(LoadFixtureScene("engine/scenes/Placed.scene.json"), nullptr);
  auto* user = GameObject::Find("Holder")->GetComponent<TuningUser>();
  ASSERT_TRUE(user->tuning);
  EXPECT_FLOAT_EQ(user->tuning->speed, 2.5f);
  EXPECT_EQ(user->tuning->kinds, (std::vector<Kind>{Kind::Ten, Kind::Twenty}));
  ASSERT_EQ(user->tuning->steps.size(), 1u);
  EXPECT_EQ(user->tuning->steps[0].label, "first");
  EXPECT_EQ(user->tuning->coin->name, "Coin");  // the template itself

  // The template is named Coin as well, but Find returns the copy placed in the scene.
  GameObject* coin = GameObject::Find("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(user->target.get(), coin->GetComponent<Recorder>());
  EXPECT_EQ(coin->transform()->position(), Vector3(3, 4, 0));
  EXPECT_EQ(coin->tag, "Respawn");
  auto* rec = coin->GetComponent<Recorder>();
  EXPECT_EQ(rec->count, 5);
  EXPECT_EQ(rec->label, "coin");
  GameObject* glow = coin->transform()->Find("Glow")->gameObject();
  // A reference inside the template points at the placed copy, not the template.
  EXPECT_EQ(rec->other.get(), glow);
  EXPECT_EQ(glow->GetComponent<Recorder>()->label, "bright");
  EXPECT_EQ(glow->GetComponent<Recorder>()->other.get(), GameObject::Find("Holder"));
  // The template itself never runs: only the placed copy woke.
  EXPECT_EQ(Only("Awake+ref"), (std::vector<std::string>{"coin:Awake+ref", "bright:Awake+ref"}));
}

// One faulty scene with part of its message. Many fragments begin with file, object path and
// field, so a row checks where the fault is placed as well as how it is described.
struct BrokenCase {
  const char* what;
  const char* scene;
  const char* message;  // a fragment the error line must hold
};

// Error paths follow one pattern: file, object path with slashes, component type, field. The
// object Kid under Root gives Root/Kid.Recorder.count. A component of unknown type has no type
// name to show, so it is given by position, as in A.components[0].type.
TEST_F(Data, EveryFaultIsAnErrorNamingFileObjectAndField) {
  // The large numbers sit where a careless conversion would hide the fault. Layer 4294967297 is
  // 2^32 + 1 and would become layer 1 if cut to 32 bits. 1e39 is a valid double but too big for a
  // float. 1e400 is too big even for a double, so parsing itself stops, and the error gives the
  // place by index, objects[0].components[1].gloss, instead of by object name.
  const BrokenCase cases[] = {
      {"bad JSON", R"({"objects": [ {"name": "A" ]})", "Bad.scene.json: bad JSON"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "Bad.scene.json: A.components[0].type: unknown component type 'Nope'"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
       "Bad.scene.json: A.Recorder.lable: unknown field"},
      {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "3"}]}]})",
       "Bad.scene.json: A.Recorder.count: expected an integer, got a string"},
      {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": 99}]}]})",
       "Bad.scene.json: A.Recorder.other: no object with id 99"},
      {"unknown method", R"({"objects": [{"name": "P/Q", "components": [{"type": "Recorder"}, {"type": "Binder", "method": "Pong"}]}]})",
       "Bad.scene.json: P/Q.Binder.method: no component registers 'Pong'"},
      {"nested object path",
       R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Recorder", "count": 1.5}]}]}]})",
       "Bad.scene.json: Root/Kid.Recorder.count: expected an integer"},
      {"unknown template", R"({"objects": [{"template": "Nowhere"}]})", "Nowhere.json: cannot open the file"},
      {"unknown layer", R"({"objects": [{"name": "A", "layer": "Ghosts"}]})", "A.layer: unknown layer 'Ghosts'"},
      {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", "B.id: duplicate id 1"},
      {"name not a string", R"({"objects": [{"name": 5}]})", "Bad.scene.json: GameObject.name: expected a string"},
      {"scene name not a string", R"({"name": 5, "objects": []})", "Bad.scene.json.name: expected a string"},
      {"placed name not a string", R"({"objects": [{"template": "Coin", "name": []}]})", "Coin.name: expected a string"},
      {"integer too large", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": 5000000000}]}]})",
       "A.Recorder.count: 5000000000 is out of range"},
      {"negative into unsigned", R"({"objects": [{"name": "A", "components": [{"type": "Paint", "alpha": -1}]}]})",
       "A.Paint.alpha: -1 is out of range"},
      {"unsigned too large", R"({"objects": [{"name": "A", "components": [{"type": "Paint", "alpha": 256}]}]})",
       "A.Paint.alpha: 256 is out of range"},
      {"layer out of range", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
       "A.layer: expected a layer number 0-31"},
      {"colour with a bad digit", R"({"objects": [{"name": "A", "components": [{"type": "Paint", "tint": "#12345G"}]}]})",
       "A.Paint.tint: expected a colour"},
      {"colour with an unknown member",
       R"({"objects": [{"name": "A", "components": [{"type": "Paint", "tint": {"r": 1, "alpha": 0.5}}]}]})",
       "A.Paint.tint: colour member alpha is unknown"},
      {"override switch not a bool", R"({"objects": [{"template": "Coin", "overrides": {"Recorder": {"enabled": "yes"}}}]})",
       "Coin.overrides.Recorder.enabled: expected a bool"},
      {"override switch on a plain component",
       R"({"objects": [{"template": "Painted", "overrides": {"Paint": {"enabled": false}}}]})",
       "Painted.overrides.Paint.enabled: this component has no enabled switch"},
      {"component index past the last",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Recorder"}, {"type": "TuningUser", "target": {"object": 1, "index": 1}}]}]})",
       "A.TuningUser.target: object 'A' has no component of the field's type at index 1 (it has 1)"},
      {"negative component index",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Recorder"}, {"type": "TuningUser", "target": {"object": 1, "index": -1}}]}]})",
       "A.TuningUser.target.index: -1 is out of range"},
      {"unknown member of a reference",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Recorder"}, {"type": "TuningUser", "target": {"object": 1, "slot": 1}}]}]})",
       "A.TuningUser.target.slot: unknown field"},
      {"reference without its object", R"({"objects": [{"name": "A", "components": [{"type": "TuningUser", "target": {"index": 1}}]}]})",
       "A.TuningUser.target: expected {\"object\": an id or a template name, \"index\": a component index}"},
      {"index on a reference to an object",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Recorder", "other": {"object": 1, "index": 1}}]}]})",
       "A.Recorder.other.index: a reference to an object takes no index"},
      // Numbers a float cannot hold would become infinity (and a body placed there stops the physics).
      {"float beyond a float's range", R"({"objects": [{"name": "A", "components": [{"type": "Paint", "gloss": 1e39}]}]})",
       "Bad.scene.json: A.Paint.gloss: 1e+39 is out of range"},
      {"1e300 in a float", R"({"objects": [{"name": "A", "components": [{"type": "Paint", "gloss": -1e300}]}]})",
       "Bad.scene.json: A.Paint.gloss: -1e+300 is out of range"},
      {"position beyond a float's range", R"({"objects": [{"name": "A", "position": {"x": 1e39, "y": 0}}]})",
       "Bad.scene.json: A.position: 1e+39 is out of range"},
      {"scale beyond a float's range", R"({"objects": [{"name": "A", "scale": [1, 1e300, 1]}]})",
       "Bad.scene.json: A.scale: 1e+300 is out of range"},
      {"rotation beyond a float's range", R"({"objects": [{"name": "A", "rotation": 1e39}]})",
       "Bad.scene.json: A.rotation: 1e+39 is out of range"},
      {"colour member beyond a float's range",
       R"({"objects": [{"name": "A", "components": [{"type": "Paint", "tint": {"r": 1e39}}]}]})",
       "Bad.scene.json: A.Paint.tint: 1e+39 is out of range"},
      {"a literal no number can hold",
       R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Paint", "gloss": 1e400}]}]})",
       "Bad.scene.json: objects[0].components[1].gloss: number overflow parsing '1e400'"},
      {"a literal no number can hold, in a list", R"({"objects": [{"name": "A", "scale": [1, 1, -1e400]}]})",
       "Bad.scene.json: objects[0].scale[2]: number overflow parsing '-1e400'"},
      // Names read from data stay inside the content folder.
      {"template name climbing out", R"({"objects": [{"template": "../templates/Coin", "name": "A"}]})",
       "Bad.scene.json: A.template: the name '../templates/Coin' is refused: its '..' part leaves the content folder"},
      {"absolute template name", R"({"objects": [{"template": "/etc/passwd", "name": "A"}]})",
       "Bad.scene.json: A.template: the name '/etc/passwd' is refused: it is absolute"},
      {"asset name climbing out", R"({"objects": [{"name": "A", "components": [{"type": "TuningUser", "tuning": "../assets/Tuning"}]}]})",
       "Bad.scene.json: A.TuningUser.tuning: the name '../assets/Tuning' is refused"},
      {"template reference by an absolute name",
       R"({"objects": [{"name": "A", "components": [{"type": "TuningUser", "target": "/tmp/Coin"}]}]})",
       "Bad.scene.json: A.TuningUser.target: the name '/tmp/Coin' is refused: it is absolute"},
  };
  for (const auto& c : cases) {
    auto errors = ErrorsOf(c.scene);
    // Any line may match, since one load can report several errors.
    bool found = std::any_of(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(c.message) != std::string::npos; });
    EXPECT_TRUE(found) << c.what << ": no error line holds \"" << c.message << "\"; got "
                       << (errors.empty() ? "none" : errors.front());
  }
  // A valid binding loads.
  EXPECT_NE(LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Binder", "method": "Ping"}]}]})"),
            nullptr);
}

// A reference to a component names its object and, past the first, its
// index among that object's components of the field's type.
TEST_F(Data, AReferenceToTheSecondComponentOfATypeKeepsItThroughCopiesAndTheDump) {
  // Indices start at 0, and a bare id means index 0: "target": 1 is the Recorder labelled first,
  // and index 1 on the same object is the one labelled second. ByName points into the template
  // Twin itself. Placed is a copy of Twin, and its inner reference has to point at that copy.
  ASSERT_NE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Pair", "components": [{"type": "Recorder", "label": "first"}, {"type": "Recorder", "label": "second"}]},
    {"name": "First", "components": [{"type": "TuningUser", "target": 1}]},
    {"name": "Second", "components": [{"type": "TuningUser", "target": {"object": 1, "index": 1}}]},
    {"name": "ByName", "components": [{"type": "TuningUser", "target": {"object": "Twin", "index": 1}}]},
    {"template": "Twin", "name": "Placed"}
  ]})"),
            nullptr);
  struct Case {
    const char* user;
    const char* label;  // of the recorder its target names
    const char* owner;  // that recorder's object; "" for the user's own object
  };
  const Case cases[] = {{"First", "first", "Pair"}, {"Second", "second", "Pair"}, {"ByName", "right", "Twin"},
                        {"Placed", "right", ""}};
  // A failed ASSERT_NE leaves only this lambda, so the remaining cases still run. The macro needs
  // a function that returns void.
  auto check = [](GameObject* user, const Case& c, const char* what) {
    Recorder* r = user->GetComponent<TuningUser>()->target.get();
    ASSERT_NE(r, nullptr) << c.user << " " << what;
    EXPECT_EQ(r->label, c.label) << c.user << " " << what;
    EXPECT_EQ(r->gameObject()->name, *c.owner ? c.owner : user->name) << c.user << " " << what;
    // Copies can share their original's name, so here the objects themselves are compared: a copy
    // of Placed must refer to its own Recorder and not to the original's.
    if (!*c.owner) {
      EXPECT_EQ(r->gameObject(), user) << c.user << " " << what;
    }
  };
  for (const Case& c : cases) check(GameObject::Find(c.user), c, "as loaded");
  // Copying keeps a reference that points outside the copied object and moves one that points
  // inside it. A copied Second still targets Pair, while a copied Placed targets itself.
  for (const Case& c : cases) check(Instantiate(GameObject::Find(c.user)), c, "copied");
  // The dump names the second the same way; the first stays a plain path.
  OrderedJson dump = DumpState();
  auto targetOf = [&](const char* path) {  // of the first object on that path (the original)
    for (auto& o : dump[0]["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == "TuningUser") return c["fields"]["target"];
    // A null value equals none of the expected targets, so a path that isn't found fails the test.
    return OrderedJson();
  };
  EXPECT_EQ(targetOf("First"), "Pair");
  EXPECT_EQ(targetOf("Second").dump(), R"({"object":"Pair","index":1})");
  EXPECT_EQ(targetOf("Placed").dump(), R"({"object":"Placed","index":1})");
}

TEST_F(Data, AFailedLoadKeepsTheOldSceneRunning) {
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})", "Old"), nullptr);
  // Drops the events of Old waking up, so any line found below would come from the failed load.
  Events().clear();
  ErrorsOf(R"({"objects": [{"name": "New", "components": [{"type": "Recorder", "nope": 1}]}]})");
  EXPECT_TRUE(Events().empty());  // nothing of the bad scene ran, nothing of the old one left
  EXPECT_NE(GameObject::Find("Old"), nullptr);
}

TEST_F(Data, CheckDataReportsEveryErrorOfEveryFile) {
  LoadErrors errors;
  // The fixture folder holds three faults, one in an asset and two in the same scene. The exact
  // count shows that checking goes on past the first fault and that the sound files add none.
  int n = CheckAllData(errors);
  auto has = [&](const std::string& frag) {
    return std::any_of(errors.list.begin(), errors.list.end(),
                       [&](const std::string& e) { return e.find(frag) != std::string::npos; });
  };
  EXPECT_TRUE(has("BadTuning.json.speed: expected a number, got a string"));
  EXPECT_TRUE(has("Broken.scene.json: A.Recorder.colour: unknown field"));
  EXPECT_TRUE(has("Broken.scene.json: B.components[0].type: unknown component type 'NoSuchType'"));
  EXPECT_EQ(n, 3) << errors.Joined();
}

// `levels` objects, each the only child of the one before; the innermost is `leaf`.
std::string Nested(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
  std::string s;
  // Opens levels - 1 wrappers, which the second loop closes again; the leaf is the last level.
  // Nested(3) is N, then N, then Leaf, and Nested(1) is the leaf alone.
  for (int i = 1; i < levels; ++i) s += R"({"name": "N", "children": [)";
  s += leaf;
  for (int i = 1; i < levels; ++i) s += "]}";
  return s;
}

bool Holds(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

TEST_F(Data, ObjectsNestedDeeperThanTheLimitAreALoadErrorNotACrash) {
  const std::string tooDeep = "children: objects nest more than 256 deep";
  // The first value is 257, one past the limit. The others are far beyond it, where a walk
  // recursing without a bound could run out of stack.
  for (int levels : {SceneLoader::kMaxDepth + 1, 10000, 40000}) {
    auto errors = ErrorsOf(R"({"objects": [)" + Nested(levels) + "]}");
    EXPECT_TRUE(Holds(errors, "Bad.scene.json: N/N/N")) << levels << " levels";
    EXPECT_TRUE(Holds(errors, tooDeep)) << levels << " levels: " << (errors.empty() ? "no error" : errors.front());
  }
  EXPECT_NE(LoadSceneJson(R"({"objects": [)" + Nested(SceneLoader::kMaxDepth) + "]}"), nullptr) << "at the limit";

  // A template file nests too deep; a template placed deep in a scene makes the tree too deep.
  std::filesystem::create_directories(saveDir + "/templates");
  // A template file holds a single root object, without the "objects" list that wraps a scene.
  std::ofstream(saveDir + "/templates/Deep.json") << Nested(10000);
  std::ofstream(saveDir + "/templates/Tall.json") << Nested(200);
  Application::SetContentDirectory(saveDir);
  std::string error;
  EXPECT_EQ(Assets::LoadTemplate("Deep", error), nullptr);
  EXPECT_NE(error.find("Deep.json: N/N/N"), std::string::npos) << error;
  EXPECT_NE(error.find(tooDeep), std::string::npos) << error;
  // By itself Tall is 200 levels and within the limit, so the failure that follows is down to
  // where it is placed.
  ASSERT_NE(Assets::LoadTemplate("Tall", error), nullptr) << error;
  // The depths add up, with the template's root taking the place of the leaf: 99 wrappers and 200
  // levels make 299, which is over 256.
  auto placed = ErrorsOf(R"({"objects": [)" + Nested(100, R"({"template": "Tall"})") + "]}");
  EXPECT_TRUE(Holds(placed, "Bad.scene.json: N/N/N")) << (placed.empty() ? "no error" : placed.front());
  EXPECT_TRUE(Holds(placed, "/Tall.template: placed here, its objects nest more than 256 deep"));
  // 56 wrappers and 200 levels make exactly 256, the deepest tree that still loads.
  EXPECT_NE(LoadSceneJson(R"({"objects": [)" + Nested(57, R"({"template": "Tall"})") + "]}"), nullptr) << "at the limit";
}

// MakeContent turns a row into files. The build text counts only with OneScene, because the other
// kinds return before a build.json could be written.
struct ContentCase {
  enum What { Nothing, PlainFile, EmptyFolder, OneScene } what;  // at `content`; OneScene: scenes/Level
  const char* content;  // a name under the test's folder
  const char* build;    // its build.json; nullptr: none
  const char* message;  // a fragment of an error line
};

void MakeContent(const ContentCase& c, const std::string& dir) {
  if (c.what == ContentCase::PlainFile) std::ofstream(dir) << "not a folder";
  if (c.what == ContentCase::EmptyFolder) std::filesystem::create_directories(dir);
  if (c.what != ContentCase::OneScene) return;
  // The folders have to come first: an ofstream does not create them, and its failure would go
  // unseen here.
  std::filesystem::create_directories(dir + "/scenes");
  std::ofstream(dir + "/scenes/Level.scene.json") << R"({"objects": []})";
  if (c.build) std::ofstream(dir + "/build.json") << c.build;
}

TEST_F(Data, CheckDataRefusesAContentFolderWithoutAUsableBuildList) {
  using C = ContentCase;
  // Each row has a folder name of its own, so no build.json left by an earlier row can be picked
  // up. The fragments contain that name, which ties each error to its row.
  const ContentCase cases[] = {
      {C::Nothing, "nowhere", nullptr, "/nowhere: no content folder there"},
      {C::PlainFile, "plain.txt", nullptr, "/plain.txt: not a folder"},
      {C::EmptyFolder, "empty", nullptr, "/empty/build.json: missing"},
      {C::OneScene, "nobuild", nullptr, "/nobuild/build.json: missing"},
      {C::OneScene, "nolist", R"({"levels": ["Level"]})", R"(/nolist/build.json: expected {"scenes": [names...]})"},
      {C::OneScene, "none", R"({"scenes": []})", "/none/build.json.scenes: lists no scene"},
      {C::OneScene, "number", R"({"scenes": ["Level", 3]})", "/number/build.json.scenes[1]: expected a scene name"},
      {C::OneScene, "typo", R"({"scenes": ["Levle"]})", "/typo/build.json.scenes[0]: no scene file "},
      {C::OneScene, "out", R"({"scenes": ["../out/scenes/Level"]})",
       "/out/build.json.scenes[0]: the name '../out/scenes/Level' is refused"},
      {C::OneScene, "extra", R"({"scenes": ["Level"], "first": "Level"})", "/extra/build.json.first: unknown member"},
      {C::OneScene, "broken", R"({"scenes": ["Level")", "/broken/build.json: bad JSON"},
  };
  for (const ContentCase& c : cases) {
    const std::string dir = saveDir + "/" + c.content;
    MakeContent(c, dir);
    Application::SetContentDirectory(dir);
    LoadErrors errors;
    EXPECT_GT(CheckAllData(errors), 0) << c.content;
    EXPECT_TRUE(Holds(errors.list, c.message)) << c.content << ": got " << (errors.empty() ? "none" : errors.Joined());
  }
  // A folder whose build list names its scene passes.
  const std::string good = saveDir + "/good";
  // MakeContent reads only the kind and the build text, so the empty message in this row has no
  // effect.
  MakeContent({C::OneScene, "good", R"({"scenes": ["Level"]})", ""}, good);
  Application::SetContentDirectory(good);
  LoadErrors errors;
  EXPECT_EQ(CheckAllData(errors), 0) << errors.Joined();
}

TEST_F(Data, SceneNamesStayInsideTheContentFolder) {
  LogCapture cap;
  // Second.scene.json exists through this path, but the name leaves the scenes folder.
  EXPECT_FALSE(SceneManager::LoadScene("../scenes/Second"));
  EXPECT_FALSE(SceneManager::LoadSceneNow("../scenes/Second"));
  EXPECT_TRUE(SceneManager::LoadSceneAsync("../scenes/Second")->failed);
  EXPECT_TRUE(cap.Contains("Scene '../scenes/Second' couldn't be loaded: the name '../scenes/Second' is refused"));
  EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
}

TEST_F(Data, StateDumpListsObjectsWithTheirDeclaredFields) {
  LoadFixtureScene("engine/scenes/Placed.scene.json");
  OrderedJson dump = DumpState();
  ASSERT_EQ(dump.size(), 1u);
  auto& objs = dump[0]["objects"];
  // The list is flat: Holder, Coin and the child Coin/Glow make three, so a child has an entry of
  // its own and is not nested in its parent's.
  ASSERT_EQ(objs.size(), 3u);
  EXPECT_EQ(objs[1]["path"], "Coin");
  EXPECT_EQ(objs[1]["activeInHierarchy"], true);
  EXPECT_EQ(objs[1]["position"]["x"], 3.0);
  EXPECT_EQ(objs[1]["components"][0]["fields"]["count"], 5);
  // References are written as readable names: an object by its path, Coin/Glow, and an asset by
  // its name, Tuning. Tests can compare them without knowing ids.
  EXPECT_EQ(objs[1]["components"][0]["fields"]["other"], "Coin/Glow");
  EXPECT_EQ(objs[0]["components"][0]["fields"]["tuning"], "Tuning");
}

TEST_F(Data, SaveModeWritesDeclarationOrderAndZeroModeClears) {
  Waypoint s{2.5f, "x"};
  OrderedJson out;
  // Built on an output document, a FieldSet writes, so the same Fields method that reads a
  // Waypoint also saves it. The members come out in the order in which Fields lists them.
  FieldSet f(out);
  s.Fields(f);
  EXPECT_EQ(out.dump(), R"({"at":2.5,"label":"x"})");
  // Clears to 0 and the empty string and not back to the initialisers, so label does not return to
  // "unset".
  FieldSet::ZeroValue(s);
  EXPECT_EQ(s.at, 0);
  EXPECT_EQ(s.label, "");
  // Absent members read as zero when asked to, not as the initialisers.
  Waypoint r;
  Json partial = Json::parse(R"({"at": 1})");
  // partial has no label, so reading it turns "unset" into an empty string, while the member that
  // is present is read as 1.
  FieldSet in(partial, nullptr, nullptr, "r", {.strict = false, .absentIsZero = true});
  r.Fields(in);
  EXPECT_EQ(r.label, "");
  EXPECT_FLOAT_EQ(r.at, 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Shares the set-up of Data under a suite name of its own. The tests rely on the fixture's build
// list having Second at index 1 and nothing at index 7.
class SceneLoads : public Data {};

TEST_F(SceneLoads, ByBuildIndexAndAsynchronouslyWithProgress) {
  ASSERT_TRUE(SceneManager::LoadScene(1));  // between frames a load happens at once
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  LogCapture cap;
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_TRUE(cap.Contains("build index 7"));

  Events().clear();
  auto op = SceneManager::LoadSceneAsync("Placed");
  std::vector<float> progress;
  // The cap of ten steps makes a load that never finishes fail at the assertion below instead of
  // hanging the run.
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    // Taken before the step, so the samples belong to the time when Second was still active; the
    // final 1.0 is not among them.
    progress.push_back(op->progress);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");  // the old scene runs until the switch
    Step();
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Placed");
  for (size_t i = 0; i < progress.size(); ++i) {
    // Until the switch progress may climb to 0.9 and no further, and it must not fall back. The
    // last sample has to have reached 0.9; the 1.0 comes together with isDone.
    EXPECT_LE(progress[i], 0.9f);
    if (i > 0) {
      EXPECT_GE(progress[i], progress[i - 1]);
    }
  }
  EXPECT_GE(progress.back(), 0.9f);
  // The old scene left before the new one woke.
  auto leave = std::find(Events().begin(), Events().end(), "S:OnDestroy");
  auto wake = std::find(Events().begin(), Events().end(), "coin:Awake+ref");
  EXPECT_LT(leave, wake);

  // A scene that cannot be found ends at once, done and failed together. Code that polls isDone
  // doesn't wait forever, but it has to look at failed as well.
  auto missing = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(missing->isDone);
  EXPECT_TRUE(missing->failed);
}

// A scene given a file of its own (a fixture standing in for it) is read
// from there by every kind of load, under its own name and build index,
// until the path is taken back or the engine is reset.
TEST_F(SceneLoads, ASceneGivenAFileIsReadFromItByEveryLoadUntilTakenBack) {
  const std::string standIn = FixturePath("engine/scenes/Placed.scene.json");
  auto holdsPlaced = [] { return GameObject::Find("Holder") != nullptr && GameObject::Find("S") == nullptr; };
  SceneManager::SetScenePath("Second", standIn);
  // Wraps the ways to load so that each returns true only once the scene is in place. It has to be
  // std::function because the last one captures the fixture to call Step, which a plain function
  // pointer could not hold.
  const std::function<bool()> loads[] = {
      [] { return SceneManager::LoadSceneNow("Second"); },
      [] { return SceneManager::LoadScene("Second"); },
      [] { return SceneManager::LoadScene(1); },
      [this] {
        auto op = SceneManager::LoadSceneAsync("Second");
        for (int i = 0; i < 10 && !op->isDone; ++i) Step();
        return op->isDone && !op->failed;
      },
  };
  for (size_t i = 0; i < std::size(loads); ++i) {
    SCOPED_TRACE(i);
    SceneManager::UnloadAll();  // a test's reload between scenes keeps the path
    ASSERT_TRUE(loads[i]());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(holdsPlaced());
  }
  SceneManager::SetScenePath("Second", "");
  ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
  EXPECT_NE(GameObject::Find("S"), nullptr) << "the content folder's again";

  SceneManager::SetScenePath("Second", standIn);
  Engine::Get().Reset();
  EXPECT_EQ(SceneManager::ScenePath("Second"), Application::ContentDirectory() + "/scenes/Second.scene.json");
}

}  // namespace
}  // namespace engine::test
