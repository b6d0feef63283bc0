/*
 * Feeds controller descriptions with deliberate mistakes to the parser and the scene loader and
 * checks the wording of the errors. ParseErrors looks at a controller on its own, where names and
 * value types can be checked. SceneErrors builds a scene around one, which adds the checks that
 * need the object: whether its components register the event methods, and whether there is
 * something for frames and curves to drive. Both helpers return the collected messages, so a test
 * can check their number as well as their text.
 */
#include "engine/data/SceneLoader.h"
#include "tests/engine/anim/AnimTest.h"

namespace engine::test {
namespace {

// It derives from AnimTest for the content directory and the registered EventProbe: sprite names,
// controller names and the probe type in the JSON are resolved through them.
class ControllerTest : public AnimTest {
 protected:
  static std::vector<std::string> ParseErrors(const std::string& json) {
    LoadErrors errors;
    auto c = AnimatorController::Parse(Json::parse(json), "x.json", errors);
    // Parse must return null exactly when it has reported something. Checking it here holds every
    // case to that rule, including an error reported alongside a usable controller.
    EXPECT_EQ(c == nullptr, !errors.empty());
    return errors.list;
  }
  static std::vector<std::string> SceneErrors(const std::string& json) {
    // The scene is built directly with the loader instead of LoadSceneJson, so the error list
    // itself can be returned.
    Scene scene("Bad", -1, Scene::Kind::Level);
    LoadErrors errors;
    SceneLoader::BuildScene(scene, Json::parse(json), "bad.scene.json", errors);
    return errors.list;
  }
};

TEST_F(ControllerTest, FaultsNameTheFileAndMember) {
  // This part is valid by itself, so the one error a case expects must come from the members added
  // to it.
  const std::string base = R"("parameters": [{"name": "moving", "type": "bool"}, {"name": "Para", "type": "int"}],
                              "states": [{"name": "Idle"}, {"name": "Run"}])";
  struct Case {
    std::string members;
    const char* expected;
  };
  // Each entry adds one mistake. A condition on a bool may leave out its mode, as the misspelt
  // state names show by giving no second error. The event arguments 1e39 and 3000000000 are
  // well-formed numbers, but the first is above the largest float and the second above the largest
  // 32-bit int.
  const Case cases[] = {
      {R"("transitions": [{"from": "Idle", "to": "Rnu", "conditions": [{"parameter": "moving"}]}])",
       "x.json.transitions[0].to: no state named 'Rnu'"},
      {R"("transitions": [{"from": "Idel", "to": "Run", "conditions": [{"parameter": "moving"}]}])",
       "x.json.transitions[0].from: no state named 'Idel'"},
      {R"("anyStateTransitions": [{"to": "Run", "conditions": [{"parameter": "movnig"}]}])",
       "x.json.anyStateTransitions[0].conditions[0].parameter: no parameter named 'movnig'"},
      {R"("transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "moving", "mode": "greater"}]}])",
       "x.json.transitions[0].conditions[0].mode: 'greater' does not apply to a bool or trigger parameter"},
      {R"("transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Para", "mode": "if"}]}])",
       "x.json.transitions[0].conditions[0].mode: 'if' does not apply to an int parameter"},
      {R"("transitions": [{"from": "Idle", "to": "Run"}])",
       "x.json.transitions[0]: a transition needs a condition or an exit time"},
      {R"("defaultState": "Walk")", "x.json.defaultState: no state named \"Walk\""},
      {R"("clips": [{"name": "idle", "events": [{"time": 0.2, "method": "Hit", "arg": [1]}]}])",
       "x.json.clips[0].events[0].arg: expected a number, a string or a bool"},
      {R"("clips": [{"name": "idle", "events": [{"time": 0.2, "method": "Hit", "arg": 1e39}]}])",
       "x.json.clips[0].events[0].arg: 1e+39 is out of range"},
      {R"("clips": [{"name": "idle", "events": [{"time": 0.2, "method": "Hit", "arg": 3000000000}]}])",
       "x.json.clips[0].events[0].arg: 3000000000 is out of range"},
      {R"("clips": [{"name": "idle", "frames": [{"sprite": "f0", "time": 0}]}])",
       "x.json.clips[0].frames[0].time: must be above 0"},
      {R"("clips": [{"name": "idle", "frames": [{"sprite": "nope"}]}])", "x.json.clips[0].frames[0].sprite"},
      {R"("blend": true)", "x.json.blend: unknown member"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    auto errors = ParseErrors("{" + base + ", " + c.members + "}");
    // Exactly one error is wanted, so a mistake must not set off follow-up messages. The assertion
    // also guards the index below.
    ASSERT_EQ(errors.size(), 1u);
    // A substring is enough because some expectations give only the start of the message, such as
    // the one for the missing sprite.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
  // This fault and the next sit inside states and parameters, which the shared base already
  // defines, so they need a whole document of their own. Here the full list is compared, not a
  // fragment.
  EXPECT_EQ(ParseErrors(R"({"states": [{"name": "Idle", "clip": "nope"}]})"),
            std::vector<std::string>{"x.json.states[0].clip: no clip named 'nope'"});
  EXPECT_EQ(ParseErrors(R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}]})"),
            std::vector<std::string>{"x.json.parameters[0].type: expected \"int\", \"bool\" or \"trigger\", got 'float'"});
}

// A broken controller named by a scene: the error names the scene file, the
// object, the field and the controller file.
TEST_F(ControllerTest, SceneLoadReportsTheControllersFaults) {
  auto errors = SceneErrors(R"({"objects": [{"id": 1, "name": "Hero", "components": [
    {"type": "Animator", "controller": "typo"}]}]})");
  // The controller has two faults, yet the scene gets one error for the field, and its text
  // carries both of them.
  ASSERT_EQ(errors.size(), 1u);
  const std::string& e = errors[0];
  for (const char* part : {"bad.scene.json", "Hero", "Animator.controller", "typo.json.transitions[0].to: no state named 'Rnu'",
                           "typo.json.transitions[1].conditions[0].parameter: no parameter named 'movnig'"})
    EXPECT_NE(e.find(part), std::string::npos) << part << " in " << e;
}

TEST_F(ControllerTest, EventMethodNoComponentRegistersIsALoadError) {
  // Hero has an animator but no probe here, so none of the methods named by the clips can be found
  // on it.
  auto errors = SceneErrors(R"({"objects": [{"id": 1, "name": "Hero", "components": [
    {"type": "Animator", "controller": "ticker"}]}]})");
  // There is one error for each event, not one for each method name: Hit is reported three times.
  ASSERT_EQ(errors.size(), 4u);  // three Hit events and a Vanish
  EXPECT_EQ(errors[0],
            "bad.scene.json: Hero.Animator.controller: clip 'tick' calls 'Hit' at 0.050000 s, and no component of the "
            "object registers it");
  // The same scene with a probe loads without errors, which shows that the missing component was
  // the only cause.
  EXPECT_TRUE(SceneErrors(R"({"objects": [{"id": 1, "name": "Hero", "components": [
    {"type": "Animator", "controller": "ticker"}, {"type": "EventProbe"}]}]})")
                  .empty());
}

TEST_F(ControllerTest, CurvesAndFramesNeedSomethingToDrive) {
  // The probe is present so that the event methods are found and only the errors about frames and
  // curves remain.
  auto errors = SceneErrors(R"({"objects": [{"id": 1, "name": "Hero", "components": [
    {"type": "Animator", "controller": "hero"}, {"type": "EventProbe"}]}]})");
  // No SpriteRenderer for the frames of two clips, and no child "Shield".
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("clip 'idle' shows sprite frames and the object has no SpriteRenderer"), std::string::npos);
  // Frame errors come before this one, so the curve's missing child is the last of the three.
  EXPECT_NE(errors[2].find("clip 'grow' animates 'Shield', which is no child object"), std::string::npos) << errors[2];
}

}  // namespace
}  // namespace engine::test
