// The scene flow's transitions, frame by frame on the fixed clock, with the
// plain player and its recorder: the fade-in at scene start, the fade to
// black and load, the teleport departure and arrival with their dissolves,
// the steps of each at two speeds, the music ramps, the loading bar, the
// teleport map, waits that stand still at time scale 0, names that are not
// scenes of the build, and the scene exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Slider.h"
#include "meta/RegisterMetaTypes.h"
#include "tests/core/services/HubScene.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

constexpr int kStepFrames = 3;           // 0.05 s at 60 frames a second
constexpr int kFadeDelayFrames = 90;     // 1.5 s
constexpr int kTeleportDelayFrames = 60;  // 1 s

// The values a value took while a phase ran: a step is a frame in which it changed.
struct Trace {
  std::vector<int64_t> frames;
  std::vector<float> values;
  int Steps() const { return static_cast<int>(frames.size()); }
};

class SceneFlowTest : public ServicesTest {
 protected:
  GameManager& StartHub(const HubScene& s = {.sound = true}) {
    // The scenes loaded by name carry the hub's template, with the dialogue book and the teleport map of the meta layer.
    RegisterMetaTypes();
    TypeRegistry::Instance().Register<HubRecorder>("HubRecorder");
    EXPECT_NE(LoadSceneJson(HubSceneJson(s), "Level"), nullptr);
    Step(1);  // the scene starts
    return *GameManager::Instance();
  }
  // Starts the hub and steps until the fade-in has given the control back.
  GameManager& StartFadedIn(const HubScene& s = {.sound = true}) {
    GameManager& hub = StartHub(s);
    for (int i = 0; i < 300 && Recorder().controls.size() < 2; ++i) Step(1);
    EXPECT_EQ(Recorder().controls.size(), 2u);
    return hub;
  }

  // Steps until `over` holds (at most `limit` frames), noting every frame
  // before it in which `value` changed.
  Trace Follow(const std::function<float()>& value, const std::function<bool()>& over, int limit = 600) {
    Trace t;
    float last = value();
    for (int i = 0; i < limit; ++i) {
      Step(1);
      if (over()) return t;
      const float now = value();
      if (now != last) {
        t.frames.push_back(Time::frameCount);
        t.values.push_back(now);
      }
      last = now;
    }
    ADD_FAILURE() << "the phase did not end within " << limit << " frames";
    return t;
  }
  // One step per wait of 0.05 s of game time.
  static void ExpectEvenSteps(const Trace& t) {
    for (size_t i = 1; i < t.frames.size(); ++i) EXPECT_EQ(t.frames[i] - t.frames[i - 1], kStepFrames) << "step " << i;
  }

  static GameObject& Player() { return *GameObject::Find("Player"); }
  static HubRecorder& Recorder() { return *Player().GetComponent<HubRecorder>(); }
  static SpriteRenderer& Renderer() { return *Player().GetComponent<SpriteRenderer>(); }
  static GameObject& Ui(const std::string& path) {
    return *GameObject::Find("Canvas")->transform()->Find(path)->gameObject();
  }
  static Color ImageColor() { return GameManager::Instance()->imageUI->color; }
  static bool ImageShown() { return GameManager::Instance()->ImagePanel(); }
  static float Thresh() { return GameManager::Instance()->material->GetFloat("_Thresh"); }
  static AudioManager& Sound() { return *AudioManager::Instance(); }
  static float Music() { return Sound().audioBackground->volume; }
  static bool SceneIs(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
  static void ExpectControl(const HubRecorder::Control& c, bool active, bool animator) {
    EXPECT_EQ(c.active, active);
    EXPECT_EQ(c.animator, animator);
  }
};

// ---- the steps of every fade and dissolve, at two speeds ----

struct Speed {
  float speedDissolve;
  int fadeSteps;
  int dissolveSteps;
  float music;  // the music setting when the fade begins
  const char* hubFields;
};
void PrintTo(const Speed& s, std::ostream* os) { *os << "speedDissolve " << s.speedDissolve; }

// In 32-bit floats, as the game counts; doubles would give 11 and 12 at speed 2.
const Speed kSpeeds[] = {
    {1, 20, 22, 0.3f, ""},
    {2, 10, 11, 0.6f, R"(,"speedDissolve":2)"},
};

class StepsTest : public SceneFlowTest, public ::testing::WithParamInterface<Speed> {
 protected:
  static float FadeStep() { return GetParam().speedDissolve * 0.05f; }
  // The values of the steps, added up in 32-bit floats from `start`.
  static void ExpectSteps(const Trace& t, float start, float step) {
    float v = start;
    for (int k = 0; k < t.Steps(); ++k) {
      v += step;
      EXPECT_EQ(t.values[k], v) << "step " << k + 1;
    }
  }
  // The music at the steps of a fade: `start` moved by `perStep` each step, capped at full volume.
  static void ExpectRamp(std::map<int64_t, float>& music, const Trace& steps, float start, float perStep) {
    for (int k = 0; k < steps.Steps(); ++k)
      EXPECT_NEAR(music[steps.frames[k]], std::min(start + (k + 1) * perStep, 1.0f), 1e-5f) << "step " << k + 1;
  }
};

TEST_P(StepsTest, TheSceneStartFadesInFromBlackWithoutControl) {
  const Speed& s = GetParam();
  StartHub({.sound = true, .hubFields = s.hubFields});
  const double started = Time::time;
  ASSERT_EQ(Recorder().controls.size(), 1u);
  ExpectControl(Recorder().controls[0], false, false);
  Sound().SetVolumeAudioBackground(s.music);
  Sound().PlayAudioFight(true);  // the fade switches to the normal music

  // Black for 1.5 s, then the steps.
  std::map<int64_t, float> music;
  Trace alpha = Follow(
      [&] {
        music[Time::frameCount] = Music();
        return ImageColor().a;
      },
      [] { return !ImageShown(); });
  EXPECT_EQ(alpha.Steps(), s.fadeSteps);
  ExpectEvenSteps(alpha);
  ASSERT_FALSE(alpha.frames.empty());
  EXPECT_EQ(alpha.frames.front(), 1 + kFadeDelayFrames);
  ExpectSteps(alpha, 1, -FadeStep());
  // The music starts again from 0 and rises to twice its setting, at most full volume.
  ExpectRamp(music, alpha, 0, 2 * FadeStep() * s.music);
  EXPECT_NEAR(music[alpha.frames.back()], std::min(2 * s.music, 1.0f), 1e-5f);

  // The control comes back as the image goes, one step after the last.
  EXPECT_EQ(Time::frameCount, alpha.frames.back() + kStepFrames);
  ASSERT_EQ(Recorder().controls.size(), 2u);
  ExpectControl(Recorder().controls[1], true, false);
  EXPECT_NEAR(Recorder().controls[1].time - started, 1.5 + 0.05 * s.fadeSteps, 1e-4);
  EXPECT_EQ(ImageColor(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Music(), s.music) << "back at its setting";
  EXPECT_TRUE(Sound().audioBackground->isPlaying());
  EXPECT_FALSE(Sound().audioBackgroundFight->isPlaying());
}

TEST_P(StepsTest, AFadeToBlackStoresTheFacingAndLoadsAtOnce) {
  const Speed& s = GetParam();
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, game::PositionPlayer{Scene::Valley, {12, 3}, -1});
  GameManager& hub = StartFadedIn({.sound = true, .hubFields = s.hubFields});
  DataManager::Instance()->SaveDataTelePostMove(true);
  Player().transform()->SetLocalScale({1, 1, 1});  // turned right since
  Sound().SetVolumeAudioBackground(s.music);

  const int64_t asked = Time::frameCount;
  hub.EnableImageLoad("Empty");
  ExpectControl(Recorder().controls.back(), false, false);
  std::map<int64_t, float> music;
  Trace alpha = Follow(
      [&] {
        music[Time::frameCount] = Music();
        return ImageColor().a;
      },
      [] { return SceneIs("Empty"); });
  EXPECT_EQ(alpha.Steps(), s.fadeSteps);
  ExpectEvenSteps(alpha);
  ASSERT_FALSE(alpha.frames.empty());
  EXPECT_EQ(alpha.frames.front(), asked + kFadeDelayFrames) << "1.5 s first";
  EXPECT_EQ(Time::frameCount, alpha.frames.back() + kStepFrames) << "then the load, at once";
  ExpectSteps(alpha, 0, FadeStep());
  // The music falls from its setting by one step's share each step.
  ExpectRamp(music, alpha, s.music, -FadeStep() * s.music);

  // The checkpoint stays; only the facing is new. The teleport flag is cleared.
  const auto position = StoredRecord<game::PositionPlayer>(TypeResourcesKey::Key_PositionPlayer);
  EXPECT_EQ(position.typeResourcesScenes, Scene::Valley);
  EXPECT_EQ(position.position, (Vector2{12, 3}));
  EXPECT_EQ(position.direction, 1);
  EXPECT_FALSE(StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost).move);
}

TEST_P(StepsTest, ADepartureDissolvesThePlayerThenFadesAndLoads) {
  const Speed& s = GetParam();
  GameManager& hub = StartFadedIn({.sound = true, .hubFields = s.hubFields});
  int effects = 0;
  hub.teleGameObject.effectTelePostsAction.Subscribe(&hub, [&] {
    ++effects;
    Time::timeScale = 1;  // the post that opened the map lets the game go on
  });
  hub.EnableTelePost(7, {3, 4});
  Time::timeScale = 0;  // as the post does
  ASSERT_TRUE(Ui("TeleMap").activeSelf());

  const int64_t asked = Time::frameCount;
  hub.MoveByTelePost(Scene::Empty);
  EXPECT_EQ(ImageColor(), (Color{1, 1, 1, 0}));
  EXPECT_TRUE(ImageShown());
  ExpectControl(Recorder().controls.back(), false, true);
  EXPECT_EQ(effects, 1);
  EXPECT_FALSE(Ui("TeleMap").activeSelf());

  // After 1 s the sound, the idle sprite and the dissolve material; no more hits from now on.
  const double movedAt = Time::time;
  Trace thresh = Follow(Thresh, [] { return ImageColor().r == 0; });
  EXPECT_EQ(thresh.Steps(), s.dissolveSteps);
  ExpectEvenSteps(thresh);
  ASSERT_FALSE(thresh.frames.empty());
  EXPECT_EQ(thresh.frames.front(), asked + kTeleportDelayFrames);
  ExpectSteps(thresh, -0.1f, FadeStep());
  EXPECT_EQ(StartsOf("Teleport"), 1);
  EXPECT_EQ(Renderer().sprite.get(), hub.sprite.get());
  EXPECT_EQ(Renderer().material.get(), hub.material.get());
  ASSERT_EQ(Recorder().notGetDamageAt.size(), 1u);
  EXPECT_NEAR(Recorder().notGetDamageAt[0] - movedAt, 1, 1e-4);

  // Gone: "_Thresh" ends at 1 and the screen fades to black, then the target loads.
  EXPECT_EQ(Thresh(), 1);
  Trace alpha = Follow([] { return ImageColor().a; }, [] { return SceneIs("Empty"); });
  EXPECT_EQ(alpha.Steps() + 1, s.fadeSteps) << "the first step came with the end of the dissolve";
  ExpectEvenSteps(alpha);
  EXPECT_TRUE(StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost).move);
}

TEST_P(StepsTest, AnArrivalFadesInThenDissolvesThePlayerIn) {
  const Speed& s = GetParam();
  game::TelePost tele;
  tele.move = true;
  tele.telePostElements = {{Scene::Valley, {5, 6}, 1}};
  PlantRecord(TypeResourcesKey::Key_TelePost, tele);
  GameManager& hub = StartHub({.sound = true, .hubFields = s.hubFields});
  ASSERT_EQ(Recorder().controls.size(), 1u);
  ExpectControl(Recorder().controls[0], false, true);
  Sound().SetVolumeAudioBackground(s.music);

  // Black for 1 s, then the fade-in, in silence.
  int sounds = 0;
  Trace alpha = Follow(
      [&] {
        sounds += StartsOf("Teleport");
        return ImageColor().a;
      },
      [&] { return Renderer().material.get() == hub.material.get(); });
  EXPECT_EQ(alpha.Steps(), s.fadeSteps);
  ExpectEvenSteps(alpha);
  ExpectSteps(alpha, 1, -FadeStep());
  ASSERT_FALSE(alpha.frames.empty());
  EXPECT_EQ(alpha.frames.front(), 1 + kTeleportDelayFrames);
  EXPECT_EQ(sounds, 0);

  // Then the sound, and the player dissolves in, opaque white, from 1 to -0.1.
  EXPECT_EQ(ImageColor().a, 0);
  EXPECT_EQ(Music(), s.music);
  EXPECT_EQ(StartsOf("Teleport"), 1);
  EXPECT_EQ(Renderer().color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Renderer().sprite.get(), hub.sprite.get());
  Trace thresh = Follow(Thresh, [&] { return Renderer().material.get() != hub.material.get(); });
  EXPECT_EQ(thresh.Steps() + 1, s.dissolveSteps) << "the first step came with the end of the fade";
  ExpectEvenSteps(thresh);
  ExpectSteps(thresh, 1 - FadeStep(), -FadeStep());

  // Whole again: the remembered material back, the control with its animation, the image hidden.
  EXPECT_EQ(Thresh(), -0.1f);
  EXPECT_EQ(Renderer().material.get(), nullptr);
  ASSERT_EQ(Recorder().controls.size(), 2u);
  ExpectControl(Recorder().controls[1], true, true);
  EXPECT_FALSE(ImageShown());
  EXPECT_EQ(Player().transform()->position(), (Vector3{5, 6, 0}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, StepsTest, ::testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return "speed" + std::to_string(static_cast<int>(info.param.speedDissolve)); });

// ---- waits in game time ----

TEST_F(SceneFlowTest, TheFadeInStandsStillWhileAPanelHoldsTheGame) {
  StartHub();
  Time::timeScale = 0;
  StepSeconds(5);
  EXPECT_EQ(ImageColor(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(Recorder().controls.size(), 1u);
  Time::timeScale = 1;
  StepSeconds(2.5f);
  EXPECT_FALSE(ImageShown());
  EXPECT_EQ(Recorder().controls.size(), 2u);
}

TEST_F(SceneFlowTest, ADepartureWaitsForItsPostToLetTheGameGoOn) {
  GameManager& hub = StartFadedIn();
  // Two posts; the map was opened by the first, so only it shows its effect and sets time scale 1.
  int shown = 0;
  int asked = 0;
  const int first = 7, second = 8;
  for (int post : {first, second})
    hub.teleGameObject.effectTelePostsAction.Subscribe(&hub, [&, post] {
      ++asked;
      if (GameManager::Instance()->GetIDTelePost() != post) return;
      ++shown;
      Time::timeScale = 1;
    });
  hub.EnableTelePost(second + 1, {0, 0});  // a third post, which registered nothing
  Time::timeScale = 0;
  hub.MoveByTelePost(Scene::Empty);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(shown, 0);
  StepSeconds(10);
  EXPECT_EQ(StartsOf("Teleport"), 0) << "stands still before the dissolve";
  EXPECT_EQ(Renderer().material.get(), nullptr);
  EXPECT_TRUE(SceneIs("Level"));

  Time::timeScale = 1;
  StepSeconds(1 + 0.05f * 22 + 0.05f * 20 + 0.1f);
  EXPECT_TRUE(SceneIs("Empty"));

  // The same with the opening post registered: it goes at once.
  GameManager& next = StartFadedIn();
  for (int post : {first, second})
    next.teleGameObject.effectTelePostsAction.Subscribe(&next, [&, post] {
      if (GameManager::Instance()->GetIDTelePost() != post) return;
      ++shown;
      Time::timeScale = 1;
    });
  next.EnableTelePost(first, {0, 0});
  Time::timeScale = 0;
  next.MoveByTelePost(Scene::Empty);
  EXPECT_EQ(shown, 1);
  StepSeconds(1 + 0.05f * 22 + 0.05f * 20 + 0.1f);
  EXPECT_TRUE(SceneIs("Empty"));
}

// ---- the teleport map ----

TEST_F(SceneFlowTest, UsingAPostRecordsItAndTheMapClosesOnlyThroughACancel) {
  GameManager& hub = StartFadedIn();
  hub.EnableTelePost(42, {3, 4});
  EXPECT_EQ(hub.GetIDTelePost(), 42);
  ExpectControl(Recorder().controls.back(), false, false);
  EXPECT_TRUE(Ui("TeleMap").activeSelf());
  const auto stored = StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost);
  ASSERT_EQ(stored.telePostElements.size(), 2u);
  EXPECT_EQ(stored.telePostElements[1].typeResourcesScenes, Scene::Valley);
  EXPECT_EQ(stored.telePostElements[1].position, (Vector2{3, 4}));

  // With no cancel registered, closing does nothing.
  hub.DisableTelePost();
  EXPECT_TRUE(Ui("TeleMap").activeSelf());
  EXPECT_EQ(Recorder().controls.size(), 3u);

  int cancels = 0;
  hub.teleGameObject.telePostsAction.Subscribe(&hub, [&] { ++cancels; });
  hub.DisableTelePost();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Ui("TeleMap").activeSelf());
  ASSERT_EQ(Recorder().controls.size(), 4u);
  ExpectControl(Recorder().controls.back(), true, false);
}

TEST_F(SceneFlowTest, TheFadeImageShowsHidesAndTakesAColour) {
  GameManager& hub = StartFadedIn();
  hub.ActiveImageA();
  EXPECT_TRUE(ImageShown());
  EXPECT_EQ(ImageColor(), (Color{1, 1, 1, 0}));
  hub.SetColorImageUI(Color{0.5f, 0, 0, 1});
  EXPECT_EQ(ImageColor(), (Color{0.5f, 0, 0, 1}));
  hub.ActiveImage(false);
  EXPECT_FALSE(ImageShown());
}

// ---- the loading bar ----

TEST_F(SceneFlowTest, TheLoadingBarShowsTheProgressUpToNineTenths) {
  GameManager& hub = StartFadedIn();
  Slider& slider = *Ui("LoadScene/Slider").GetComponent<Slider>();
  std::vector<float> bar;
  slider.onValueChanged.AddListener(&slider, [&](float v) { bar.push_back(v); });
  hub.LoadScene("Empty");
  EXPECT_TRUE(Ui("LoadScene").activeSelf());
  for (int i = 0; i < 30 && SceneIs("Level"); ++i) Step(1);
  EXPECT_TRUE(SceneIs("Empty"));
  // Read, then built: 0.9 of the load, shown as 0.9 and not as 1; then the scene switches.
  EXPECT_EQ(bar, (std::vector<float>{0.45f / 0.9f, 0.9f}));
}

// ---- names that are not scenes of the build ----

struct BadName {
  const char* what;
  std::function<void(GameManager&)> call;
  const char* message;
};

const BadName kBadNames[] = {
    {"a load of no scene", [](GameManager& g) { g.LoadScene("No_Scene"); }, "LoadScene was asked for 'No_Scene'"},
    {"a load of the lobby, left out of the build", [](GameManager& g) { g.LoadScene("Lobby"); },
     "LoadScene was asked for 'Lobby'"},
    {"a fade to no scene", [](GameManager& g) { g.EnableImageLoad("No_Scene"); },
     "EnableImageLoad was asked for 'No_Scene'"},
    {"a fade to a misspelt scene", [](GameManager& g) { g.EnableImageLoad("valley"); },
     "EnableImageLoad was asked for 'valley'"},
    {"a teleport to no scene", [](GameManager& g) { g.MoveByTelePost(Scene::No_Scene); },
     "MoveByTelePost was asked for 'No_Scene'"},
    {"a teleport to the lobby, left out of the build", [](GameManager& g) { g.MoveByTelePost(Scene::Lobby); },
     "MoveByTelePost was asked for 'Lobby'"},
};

TEST_F(SceneFlowTest, ANameNotInTheBuildIsAnErrorAndStartsNothing) {
  // A build that leaves the lobby out.
  std::vector<std::string> scenes = SceneManager::BuildScenes();
  std::erase(scenes, "Lobby");
  SceneManager::SetBuildScenes(std::move(scenes));
  for (const BadName& b : kBadNames) {
    SCOPED_TRACE(b.what);
    GameManager& hub = StartFadedIn();
    int effects = 0;
    hub.teleGameObject.effectTelePostsAction.Subscribe(&hub, [&] { ++effects; });
    LogCapture log;
    b.call(hub);
    StepSeconds(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string(b.message) + ", which is not a scene of build.json, so nothing starts"));
    EXPECT_EQ(Recorder().controls.size(), 2u) << "no control taken";
    EXPECT_FALSE(ImageShown()) << "no screen left black";
    EXPECT_FALSE(Ui("LoadScene").activeSelf());
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(StartsOf("Teleport"), 0);
    EXPECT_TRUE(SceneIs("Level"));
  }
}

}  // namespace
}  // namespace game::test
