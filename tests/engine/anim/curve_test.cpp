/*
 * Evaluates animation curves at chosen times, first built in code and then read from a component's
 * field. A curve is a list of keys with a time, a value and the slopes entering and leaving it.
 * Between two keys the result depends on both values and on the slopes facing each other; outside
 * the keys the nearest value holds.
 */
#include "engine/anim/AnimationCurve.h"
#include "tests/engine/anim/AnimTest.h"

namespace engine::test {
namespace {

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
  const AnimationCurve ramp = AnimationCurve::Linear(0, 0, 2, 1);
  const AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
  const AnimationCurve overshoot({{0, 0, 0, 4}, {1, 1, 0, 0}});
  const AnimationCurve hill({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  struct Case {
    const AnimationCurve* curve;
    float time, value;
  };
  // The ramp climbs 1 over 2 s, so 0.5 s gives 0.25. The hill at 0.75 is halfway down its second
  // segment, which shows that the segment is picked by time and measured from its own start.
  const Case cases[] = {
      {&ramp, -1, 0},         {&ramp, 0.5f, 0.25f},    {&ramp, 2, 1},         {&ramp, 5, 1},
      {&smooth, 0.5f, 0.5f},  {&smooth, 0.25f, 0.15625f},
      {&overshoot, 0.5f, 1.0f},  // 0.5 from the values and 0.125 x 4 from the leaving slope
      {&hill, 0.5f, 1},       {&hill, 0.75f, 0.5f},    {&hill, 1.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f);
  }
  // A curve without keys gives 0, and one with a single key gives that key's value even before its
  // time.
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(0), 7);
}

// A fade authored as a component field, the way a toast or a shield reads it.
class Fader : public Behaviour {
 public:
  AnimationCurve alpha;
  void Fields(FieldSet& f) override { f("alpha", alpha); }
};

class AuthoredCurveTest : public AnimTest {};

TEST_F(AuthoredCurveTest, CurveIsReadAsAFieldWithKeysInTimeOrder) {
  // The type must be registered before the scene is loaded, because the JSON refers to it by name.
  TypeRegistry::Instance().Register<Fader>("Fader");
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Toast", "components": [{"type": "Fader",
    "alpha": {"keys": [{"time": 1, "value": 0, "inTangent": -1}, {"time": 0, "value": 1, "outTangent": -1}]}}]}]})"));
  const AnimationCurve& c = GameObject::Find("Toast")->GetComponent<Fader>()->alpha;
  ASSERT_EQ(c.keys.size(), 2u);
  // The JSON lists the later key first, so a first key at time 0 proves that loading sorted them.
  // Both slopes are -1, which makes the fade a straight line: 1 - 0.25 = 0.75.
  EXPECT_EQ(c.keys[0].time, 0);
  EXPECT_NEAR(c.Evaluate(0.25f), 0.75f, 1e-5f);
  EXPECT_EQ(c.Evaluate(2), 0);
}

}  // namespace
}  // namespace engine::test
