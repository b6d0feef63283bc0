/*
 * Plays JSON-authored controllers on a small hero object and checks what the animator makes of
 * them: state changes, playback time, sprite frames, curves and clip events. A test loads a scene
 * through LoadHero, sets parameters or calls Play, then moves time on with Step and reads the
 * animator, the driven components or the event log. A parameter change is seen at the next Step,
 * which takes the transition first and then spends its whole time in the new state. Events land in
 * one log shared by the probes, so tests that loop over cases clear it for each round.
 */
#include "engine/ui/RectTransform.h"
#include "tests/engine/anim/AnimTest.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class AnimatorTest : public AnimTest {};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
  // LoadHero returns null when the scene has no Hero, and the tests use the pointer unchecked, so
  // a broken fixture stops the run here.
  Animator* a = LoadHero("hero");
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetBool("moving", true);
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Run");
  a->SetBool("moving", false);
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // A trigger is used up by the transition that takes it.
  a->SetTrigger("attack");
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Attack");
  Step(1, 0.2f);
  EXPECT_EQ(a->currentStateName(), "Attack");
  // The step that took the trigger also moved the clip on by its 0.01 s, so after a further 0.2 s
  // the clip stands at 0.21 s of 0.5 s.
  EXPECT_NEAR(a->normalizedTime(), 0.21f / 0.5f, 1e-5f);
  // Back to Idle once the clip has played through (exit time 1).
  Step(1, 0.28f);
  EXPECT_EQ(a->currentStateName(), "Attack");
  // The clip has run 0.49 s before this step and 0.51 s after it. The short step that follows
  // gives the exit transition a frame in which to be taken.
  Step(1, 0.02f);
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // An any-state transition on an int does not restart its own target.
  a->SetInteger("Para", 3);
  Step(1, 0.1f);
  EXPECT_EQ(a->currentStateName(), "Skill");
  Step(2, 0.1f);
  // Three steps of 0.1 s add up to 0.3. Had the any-state transition fired again while Para stayed
  // 3, each step would have restarted Skill and the time would read 0.1.
  EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f);
  a->SetInteger("Para", 1);
  Step(1, 0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(a->GetInteger("Para"), 1);
}

TEST_F(AnimatorTest, PlaySpeedAndEnabled) {
  Animator* a = LoadHero("hero");
  // Run goes back to Idle when moving is false, so the flag must be set or the next Step would
  // leave the state under test.
  a->SetBool("moving", true);
  // Play takes effect at once: the state name is read before a Step has run.
  a->Play("Run");
  EXPECT_EQ(a->currentStateName(), "Run");
  Step(1, 0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f);  // 0.1 s at the state's speed 2 over a 0.5 s clip
  a->Play("Run");
  EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f);  // already playing: keeps its time
  // Giving a start time restarts the state even when it is already playing. The time is
  // normalized, so the 0.5 further down means halfway through the clip.
  a->Play("Run", 0, 0);
  EXPECT_EQ(a->normalizedTime(), 0);
  a->Play("Run", 0, 0.5f);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
  a->SetSpeed(0.5f);
  Step(1, 0.1f);
  // The animator's speed multiplies the state's: 0.1 s x 2 x 0.5 is 0.1 s of a 0.5 s clip, which
  // adds 0.2 to the 0.5 set above.
  EXPECT_NEAR(a->normalizedTime(), 0.7f, 1e-5f);

  a->SetEnabled(false);
  Step(3, 0.1f);
  // Had the disabled animator kept running, three steps would have added 0.6. Once enabled it goes
  // on from 0.7, and the next step brings it to 0.9.
  EXPECT_NEAR(a->normalizedTime(), 0.7f, 1e-5f);
  a->SetEnabled(true);
  Step(1, 0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.9f, 1e-5f);

  LogCapture log;
  a->Play("Fly");
  a->SetBool("flying", true);
  // An unknown state or parameter name is logged and otherwise ignored, so Run keeps playing.
  EXPECT_EQ(a->currentStateName(), "Run");
  EXPECT_TRUE(log.Contains("no state 'Fly'"));
  EXPECT_TRUE(log.Contains("no parameter 'flying'"));
}

TEST_F(AnimatorTest, SpriteFramesFollowTheirTimesAndLoop) {
  Animator* a = LoadHero("hero");
  auto* sprite = a->GetComponent<SpriteRenderer>();
  // The times are step lengths and add up to 0.05, 0.15, 0.25 and 0.35 s. The first frame must be
  // back at the last of them.
  const std::pair<float, const char*> steps[] = {{0.05f, "f0"}, {0.1f, "f1"}, {0.1f, "f1"}, {0.1f, "f0"}};
  for (auto [dt, expected] : steps) {
    Step(1, dt);
    ASSERT_TRUE(sprite->sprite);
    EXPECT_EQ(sprite->sprite->assetName, expected);
  }
}

TEST_F(AnimatorTest, CurvesDriveScaleColourAndPosition) {
  Animator* a = LoadHero("hero");
  GameObject* hero = a->gameObject();
  auto* shield = hero->transform()->Find("Shield")->gameObject()->GetComponent<SpriteRenderer>();
  a->SetInteger("Para", 3);
  // One step both enters Skill and samples its curves at 0.25 s, so the values below belong to a
  // quarter of the one-second clip.
  Step(1, 0.25f);
  ASSERT_EQ(a->currentStateName(), "Skill");
  EXPECT_NEAR(hero->transform()->localScale().x, 1.5f, 1e-5f);  // tangents along the line: linear
  // Smooth step at a quarter: 3 x 0.0625 - 2 x 0.015625 = 0.15625.
  EXPECT_NEAR(shield->color.a, 0.15625f, 1e-5f);                 // flat tangents: smooth step
  EXPECT_NEAR(hero->transform()->localPosition().y, 0.75f, 1e-5f);
  EXPECT_EQ(hero->transform()->localScale().y, 1);               // untouched values stay
  Step(1, 1.0f);                                                 // past the end of a clip that does not loop
  // The clip time would be 1.25 s, and the curves hold their final values instead of wrapping to
  // the start.
  EXPECT_NEAR(hero->transform()->localScale().x, 3, 1e-5f);
  EXPECT_NEAR(shield->color.a, 1, 1e-5f);
  EXPECT_NEAR(hero->transform()->localPosition().y, 1, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOnceWhenPlaybackPassesThem) {
  Animator* a = LoadHero("hero");
  a->SetTrigger("attack");
  Step(1, 0.05f);
  EXPECT_EQ(Events(), Lines{});
  // This step covers 0.05 to 0.35 s of the clip and passes both hits. The next one runs past the
  // end at 0.5 s and brings the note.
  Step(1, 0.3f);
  EXPECT_EQ(Events(), (Lines{"probe hit 1", "probe hit 2"}));
  Step(1, 0.2f);
  // These extra steps let the animator return to Idle and show that no event is repeated on the
  // way.
  Step(3, 0.2f);
  EXPECT_EQ(Events(), (Lines{"probe hit 1", "probe hit 2", "probe note end"}));
  EXPECT_EQ(a->currentStateName(), "Idle");

  // One long frame skips over all three: each still fires, in order.
  EventLog().clear();
  a->SetTrigger("attack");
  Step(1, 0.6f);
  EXPECT_EQ(Events(), (Lines{"probe hit 1", "probe hit 2", "probe note end"}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryLoopAndReachesEveryComponent) {
  LoadHero("ticker", R"({"type": "EventProbe"}, {"type": "EventProbe", "label": "other"})");
  Step(1, 0.35f);  // loops at 0.1 s: passes 0.05, 0.15, 0.25 and 0.35
  // Four passes reach two probes each, which makes eight entries. Both components get one pass
  // before the next pass is delivered, so the first two entries differ only in their label.
  EXPECT_EQ(Events().size(), 8u);
  EXPECT_EQ(Events()[0], "probe hit 7");
  EXPECT_EQ(Events()[1], "other hit 7");
  Step(1, 0.1f);
  EXPECT_EQ(Events().size(), 10u);
}

// An event at the very end of a looping clip fires as each loop ends, not
// when playback starts.
TEST_F(AnimatorTest, EventAtTheEndOfALoopFiresOncePerLoop) {
  // The ticker scene only supplies the object and its probe; the controller parsed below takes the
  // place of the authored one.
  Animator* a = LoadHero("ticker");
  LoadErrors errors;
  auto controller = AnimatorController::Parse(Json::parse(R"({"states": [{"name": "Walk", "clip": "walk"}],
    "clips": [{"name": "walk", "loop": true, "length": 0.1, "events": [{"time": 0.1, "method": "Hit", "arg": 5}]}]})"),
                                              "walk.json", errors);
  ASSERT_TRUE(controller) << errors.list.front();
  a->SetController(controller.get());
  // Each pair is a step length and the number of events logged so far. The running times are 0.05,
  // 0.09, 0.11, 0.19 and 0.44 s, so the third step passes the loop end at 0.1 and the last passes
  // 0.2, 0.3 and 0.4.
  const std::pair<float, size_t> steps[] = {{0.05f, 0}, {0.04f, 0}, {0.02f, 1}, {0.08f, 1}, {0.25f, 4}};
  for (auto [dt, fired] : steps) {
    Step(1, dt);
    EXPECT_EQ(Events().size(), fired) << "after " << dt;
  }
  // The animator was given a plain pointer to a controller this test owns, so it is detached
  // before the local goes out of scope.
  a->SetController(nullptr);
}

// An event naming a method that returns a routine starts that routine on the
// receiving behaviour: it runs past its first wait, and ends with its object.
TEST_F(AnimatorTest, EventNamingARoutineStartsItOnItsBehaviour) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate);
    EventLog().clear();
    Animator* a = LoadHero("ticker");
    LoadErrors errors;
    auto controller = AnimatorController::Parse(Json::parse(R"({"states": [{"name": "Wink", "clip": "wink"}],
      "clips": [{"name": "wink", "length": 1, "events": [{"time": 0.05, "method": "Blink", "arg": 2}]}]})"),
                                                "wink.json", errors);
    ASSERT_TRUE(controller) << errors.list.front();
    a->SetController(controller.get());
    Step(1, 0.1f);
    // The event at 0.05 s has started the routine, which now waits for the next frame, so only its
    // first line is logged.
    EXPECT_EQ(Events(), Lines{"probe blink 2"});
    if (deactivate) a->gameObject()->SetActive(false);
    Step(2, 0.1f);
    // The clip does not loop and its event is not passed again. The second line appears only if
    // the object stayed active to resume the routine.
    EXPECT_EQ(Events(), deactivate ? Lines{"probe blink 2"} : (Lines{"probe blink 2", "probe blinked 2"}));
    a->SetController(nullptr);
  }
}

TEST_F(AnimatorTest, DestroyingOrDeactivatingTheObjectStopsTheFramesRemainingEvents) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate);
    EventLog().clear();
    // The flag is spliced into the probe's JSON, so the same Vanish event destroys the object in
    // one round and deactivates it in the other.
    Animator* a = LoadHero("ticker", std::string(R"({"type": "EventProbe", "deactivate": )") +
                                         (deactivate ? "true" : "false") + "}");
    a->Play("Doom");
    Step(1, 0.35f);
    // The long step would reach later events too, but delivery ends as soon as the object is gone
    // or inactive.
    EXPECT_EQ(Events(), (Lines{"probe hit 1", "probe vanish"}));
    // Find returns null for an inactive object as well as for a destroyed one, so one check serves
    // both rounds.
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
  }
}

TEST_F(AnimatorTest, DeactivationResetsTheStateAndDisablingKeepsIt) {
  Animator* a = LoadHero("hero");
  a->SetBool("moving", true);
  Step(1, 0.01f);
  ASSERT_EQ(a->currentStateName(), "Run");
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(a->currentStateName(), "Run");
  EXPECT_TRUE(a->GetBool("moving"));

  GameObject* hero = a->gameObject();
  // Unlike SetEnabled, switching the object off and on returns the animator to its default state
  // and its parameters to their defaults. This is visible without a Step.
  hero->SetActive(false);
  hero->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("moving"));
}

// The dialogue book's clip widens its rect; the game waits for the width.
TEST_F(AnimatorTest, ClipDrivesARectsWidth) {
  // The property is looked up by name at run time, and without its registration the book clip
  // would have nothing to drive.
  if (!AnimatedProperties::Find("RectTransform.sizeDelta.x")) GTEST_SKIP() << "no UI module in this build";
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Panel", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}], "children": [{"id": 2, "name": "Book", "components": [
    {"type": "RectTransform", "sizeDelta": [0, 600]}, {"type": "Animator", "controller": "book"}]}]}]})"));
  auto* rect = GameObject::Find("Book")->GetComponent<RectTransform>();
  auto* a = GameObject::Find("Book")->GetComponent<Animator>();
  Step(1, 0.25f);
  EXPECT_NEAR(rect->rect().width, 400, 1e-3f);
  // The clip animates only the x size, so the authored height of 600 has to survive.
  EXPECT_EQ(rect->rect().height, 600);
  Step(1, 0.25f);
  EXPECT_GE(rect->rect().width, 798);
  a->SetBool("End", true);
  Step(1, 0.25f);
  Step(1, 0.25f);
  EXPECT_NEAR(rect->rect().width, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::test
