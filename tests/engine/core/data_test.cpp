// Authored data: strict loading, templates with overrides, configuration
// assets, references by id, load-time binding checks and the data check.
#include "engine/data/Assets.h"
#include "engine/data/DataCheck.h"
#include "engine/data/StateDump.h"
#include "engine/runtime/Application.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

enum class Kind : int32_t { None = 0, Ten = 10, Twenty = 20 };

struct Waypoint {
  float at = 0;
  std::string label = "unset";
  void Fields(FieldSet& f) {
    f("at", at);
    f("label", label);
  }
};

class TestTuning : public ScriptableObject {
 public:
  float speed = 1;
  std::vector<Kind> kinds;
  Ref<GameObject> coin;
  std::vector<Waypoint> steps;
  void Fields(FieldSet& f) override {
    f("speed", speed);
    f("kinds", kinds);
    f("coin", coin);
    f("steps", steps);
  }
};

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
  void OnLoaded(LoadContext& ctx) override {
    if (!LoadContext::ObjectHasMethod(*gameObject(), method)) ctx.Error("method", "no component registers '" + method + "'");
  }
};

// A colour and a small unsigned number, for the value checks.
class Paint : public Component {
 public:
  Color tint;
  uint8_t alpha = 255;
  void Fields(FieldSet& f) override {
    f("tint", tint);
    f("alpha", alpha);
  }
};

class Data : public EngineTest {
 protected:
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
    LogCapture cap;
    EXPECT_EQ(LoadSceneJson(json, "Bad"), nullptr);
    std::vector<std::string> out;
    for (auto& l : cap.Lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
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

struct BrokenCase {
  const char* what;
  const char* scene;
  const char* message;  // a fragment the error line must hold
};

TEST_F(Data, EveryFaultIsAnErrorNamingFileObjectAndField) {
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
  };
  for (const auto& c : cases) {
    auto errors = ErrorsOf(c.scene);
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
  auto check = [](GameObject* user, const Case& c, const char* what) {
    Recorder* r = user->GetComponent<TuningUser>()->target.get();
    ASSERT_NE(r, nullptr) << c.user << " " << what;
    EXPECT_EQ(r->label, c.label) << c.user << " " << what;
    EXPECT_EQ(r->gameObject()->name, *c.owner ? c.owner : user->name) << c.user << " " << what;
    if (!*c.owner) {
      EXPECT_EQ(r->gameObject(), user) << c.user << " " << what;
    }
  };
  for (const Case& c : cases) check(GameObject::Find(c.user), c, "as loaded");
  for (const Case& c : cases) check(Instantiate(GameObject::Find(c.user)), c, "copied");
  // The dump names the second the same way; the first stays a plain path.
  OrderedJson dump = DumpState();
  auto targetOf = [&](const char* path) {  // of the first object on that path (the original)
    for (auto& o : dump[0]["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == "TuningUser") return c["fields"]["target"];
    return OrderedJson();
  };
  EXPECT_EQ(targetOf("First"), "Pair");
  EXPECT_EQ(targetOf("Second").dump(), R"({"object":"Pair","index":1})");
  EXPECT_EQ(targetOf("Placed").dump(), R"({"object":"Placed","index":1})");
}

TEST_F(Data, AFailedLoadKeepsTheOldSceneRunning) {
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})", "Old"), nullptr);
  Events().clear();
  ErrorsOf(R"({"objects": [{"name": "New", "components": [{"type": "Recorder", "nope": 1}]}]})");
  EXPECT_TRUE(Events().empty());  // nothing of the bad scene ran, nothing of the old one left
  EXPECT_NE(GameObject::Find("Old"), nullptr);
}

TEST_F(Data, CheckDataReportsEveryErrorOfEveryFile) {
  LoadErrors errors;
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

TEST_F(Data, StateDumpListsObjectsWithTheirDeclaredFields) {
  LoadFixtureScene("engine/scenes/Placed.scene.json");
  OrderedJson dump = DumpState();
  ASSERT_EQ(dump.size(), 1u);
  auto& objs = dump[0]["objects"];
  ASSERT_EQ(objs.size(), 3u);
  EXPECT_EQ(objs[1]["path"], "Coin");
  EXPECT_EQ(objs[1]["activeInHierarchy"], true);
  EXPECT_EQ(objs[1]["position"]["x"], 3.0);
  EXPECT_EQ(objs[1]["components"][0]["fields"]["count"], 5);
  EXPECT_EQ(objs[1]["components"][0]["fields"]["other"], "Coin/Glow");
  EXPECT_EQ(objs[0]["components"][0]["fields"]["tuning"], "Tuning");
}

TEST_F(Data, SaveModeWritesDeclarationOrderAndZeroModeClears) {
  Waypoint s{2.5f, "x"};
  OrderedJson out;
  FieldSet f(out);
  s.Fields(f);
  EXPECT_EQ(out.dump(), R"({"at":2.5,"label":"x"})");
  FieldSet::ZeroValue(s);
  EXPECT_EQ(s.at, 0);
  EXPECT_EQ(s.label, "");
  // Absent members read as zero when asked to, not as the initialisers.
  Waypoint r;
  Json partial = Json::parse(R"({"at": 1})");
  FieldSet in(partial, nullptr, nullptr, "r", {.strict = false, .absentIsZero = true});
  r.Fields(in);
  EXPECT_EQ(r.label, "");
  EXPECT_FLOAT_EQ(r.at, 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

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
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    progress.push_back(op->progress);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");  // the old scene runs until the switch
    Step();
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Placed");
  for (size_t i = 0; i < progress.size(); ++i) {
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

  auto missing = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(missing->isDone);
  EXPECT_TRUE(missing->failed);
}

}  // namespace
}  // namespace engine::test
