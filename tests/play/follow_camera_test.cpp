// The follow camera of the camera rig template with the real hero: it starts
// on the hero inside its limits, follows by its body's velocity and rests
// within 0.1 of its target, shakes by a replaced and decaying amplitude that
// holds while the game is paused, lets go of every tween when disabled, has
// its limits moved by view-change regions, and reports a scene without the
// hub or the player once while staying where it is.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "engine/render/CameraBrain.h"
#include "engine/tween/Tween.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/camera/CameraViewChange.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Phase = engine::TouchPhase;

// The limits the fixture's rig allows, and its gain.
constexpr float kMinX = -5, kMaxX = 10, kMinY = -1, kMaxY = 2;
// Must equal the speedMoveTow that CameraScene's default rig sets, as the four limits must equal
// its distanceCamera values. The follow's velocity is the gap to its target times this gain, so a
// gap of 0.4 gives 2 units per second.
constexpr float kGain = 5;

// A long floor (top at y -2.7) with the store, the hub, the interface, the
// hero and the camera rig; `extra` adds objects after them.
std::string CameraScene(const std::string& extra = "", const std::string& rig = R"({"template":"CameraRig","id":6,
     "overrides":{"Main Camera/CameraFollowPlayer":{"distanceCamera_X":[-5,10],"distanceCamera_Y":[-1,2],
                                                    "speedMoveTow":5,"strengthShakeCameraSub":1}}})") {
  // The text ahead of `rig` already ends in a comma, so `rig` must be a bare object, while `extra`
  // must bring its own leading comma. Leaving the comma out of `extra` breaks the JSON; leaving
  // `extra` empty is fine.
  return R"({"objects":[
    {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
    {"template":"GameManager","id":2,"overrides":{"GameManager":{"typeResourcesScenes":10}}},
    {"template":"UICanvas","id":3},
    {"id":4,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[80,1]}]},
    {"template":"Player","id":5,"position":[-4,-2.2,0]},
    )" + rig + extra + "]}";
}

// The static helpers look the objects up again on each call, so they stay usable when a test
// unloads one scene and loads the next. They dereference without a check and need a loaded scene
// that holds the rig.
class CameraTest : public PlayTest {
 protected:
  // Starts the fixture with the hero placed at `at` by the saved checkpoint,
  // and waits until the scene has faded in and the hero has control.
  void Start(Vector2 at = {-4, -2.2f}, const std::string& extra = "", bool waitForControl = true) {
    // The record has to be saved before the load, because the hero is put at the saved checkpoint
    // as the scene starts. `at` therefore overrides the position written in CameraScene.
    PlantRecord(TypeResourcesKey::Key_PositionPlayer, game::PositionPlayer{TypeResourcesScenes::_Sample, at, 1});
    LoadSceneJson(CameraScene(extra), "Level");
    Step(1);
    if (waitForControl) WaitOutFadeIn();
  }
  static CameraFollowPlayer& Follow() { return *CameraFollowPlayer::Instance(); }
  static Rigidbody2D& Body() { return *Follow().rigidbody2d; }
  static Vector2 CameraAt() { return Body().position(); }
  static Transform& MainCamera() { return *GameObject::Find("Main Camera")->transform(); }
  // Holds a finger on a control for `frames` frames, then lifts it.
  void Hold(const std::string& control, int frames) {
    // The screen point is taken once, so the finger lifts where it landed. The closing step lets
    // the release be handled, which makes a hold advance one frame more than asked: Hold(control,
    // 20) runs 21.
    const Vector2 at = ScreenPointOf(control);
    Touch(0, Phase::Began, at);
    Step(frames);
    Touch(0, Phase::Ended, at);
    Step(1);
  }
};

// `camera` is `hero` with x and y clamped separately to the rig's limits. A hero at (30, 6) is out
// on both axes and gives (10, 2); one at (3, -2.2) keeps its x and gives (3, -1).
struct Placement {
  const char* what;
  Vector2 hero;
  Vector2 camera;
};

const Placement kPlacements[] = {
    {"inside the limits the camera is on the hero", {2, -0.5f}, {2, -0.5f}},
    {"left of the x minimum", {-20, 0}, {kMinX, 0}},
    {"right of the x maximum", {30, 0}, {kMaxX, 0}},
    {"below the y minimum", {3, -2.2f}, {3, kMinY}},
    {"above the y maximum, far right", {30, 6}, {kMaxX, kMaxY}},
};

TEST_F(CameraTest, StartsOnTheClampedHeroAndRegistersAsTheMainCamera) {
  for (const Placement& p : kPlacements) {
    Start(p.hero, "", false);  // the first frame, before a hero in the air falls
    const Vector3 virtualAt = Follow().m_Camera->transform()->position();
    EXPECT_NEAR(virtualAt.x, p.camera.x, 1e-4f) << p.what;
    EXPECT_NEAR(virtualAt.y, p.camera.y, 1e-4f) << p.what;
    // Compared exactly, because following and clamping work on x and y and leave the rig's own
    // depth untouched.
    EXPECT_EQ(virtualAt.z, -10) << p.what;
    EXPECT_NEAR(CameraAt().x, p.camera.x, 1e-4f) << p.what << " (the body too)";
    EXPECT_NEAR(CameraAt().y, p.camera.y, 1e-4f) << p.what << " (the body too)";
    // The brain has put the rendering camera there for the first drawing.
    EXPECT_NEAR(MainCamera().position().x, p.camera.x, 1e-4f) << p.what;
    EXPECT_NEAR(Follow().GetPosition_X(), p.camera.x, 1e-4f) << p.what;
    EXPECT_EQ(GameManager::Instance()->GetMainCamera(), &MainCamera()) << p.what;
    SceneManager::UnloadAll();
  }
}

// Recomputes the expected velocity each frame and compares it with the body's. A target 0.5 to the
// right must give 2.5 units per second, while a gap of 0.08 must give zero instead of 0.4.
TEST_F(CameraTest, FollowsTheRunningHeroByItsBodysVelocity) {
  Start();
  const Vector2 at = ScreenPointOf("MoveButtons/Right");
  Touch(0, Phase::Began, at);
  bool moved = false;
  for (int frame = 0; frame < 90; ++frame) {
    Step(1);
    // The rule, from the physics poses the follow step read this frame.
    const Vector2 hero = Hub().rigid->position();
    // Target applies the limits too: with the hero on the floor at y -2.2 the target's y is -1, so
    // the camera has no vertical distance to close.
    const Vector3 target = Follow().Target({hero.x, hero.y, 0});
    const Vector2 gap{target.x - CameraAt().x, target.y - CameraAt().y};
    // The dead zone is measured on the length of the gap, not per axis, so a small offset on one
    // axis is still corrected while the other is far off.
    const Vector2 want = gap.Magnitude() < 0.1f ? Vector2{} : gap * kGain;
    ASSERT_NEAR(Body().velocity().x, want.x, 1e-3f) << "frame " << frame;
    ASSERT_NEAR(Body().velocity().y, want.y, 1e-3f) << "frame " << frame;
    // Guards against an empty pass: a camera whose target stayed put would meet the two checks
    // above with zeros.
    moved |= want.x > 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_GT(CameraAt().x, -3) << "the camera came along";
  // Speed proportional to the gap implies a lag: to keep pace with a hero running at v, the camera
  // has to trail by v / 5.
  EXPECT_LT(CameraAt().x, HeroAt().x) << "behind the hero";
  EXPECT_NEAR(Follow().GetPosition_X(), MainCamera().localPosition().x, 1e-6f);
  Touch(0, Phase::Ended, at);
}

// The gap shrinks exponentially at a rate of 5 per second, so 1 unit falls to 0.1 in about half a
// second and 240 frames are ample. The last move before the cut-off starts just above 0.1 and
// takes off roughly a tenth of it, which leaves the gap well above 0.05.
TEST_F(CameraTest, ComesToRestWithinATenthOfItsTargetAndDoesNotCreep) {
  Start({0, -2.2f});
  Hold("MoveButtons/Right", 30);
  Step(240);  // the hero stands; the camera closes in
  const float gap = HeroAt().x - CameraAt().x;
  EXPECT_GT(gap, 0.05f) << "it stops short instead of creeping onto the hero";
  EXPECT_LT(gap, 0.1f);
  EXPECT_EQ(Body().velocity(), (Vector2{0, 0}));
  const Vector2 rest = CameraAt();
  Step(120);
  // Exact equality is intended: even a tiny leftover velocity would add up over 120 frames.
  EXPECT_EQ(CameraAt(), rest);
}

TEST_F(CameraTest, HeldAtTheXMinimumItStillFollowsAFallWithinTheYLimits) {
  Start({-20, 6});
  float lowest = 100;
  for (int frame = 0; frame < 120; ++frame) {
    Step(1);
    // Exact, because a camera that starts on the x limit has no x gap, so its x velocity is zero
    // and no rounding builds up. The y checks allow a tolerance since the body really moves on
    // that axis.
    ASSERT_EQ(CameraAt().x, kMinX) << "frame " << frame;
    ASSERT_LE(CameraAt().y, kMaxY + 1e-4f) << "frame " << frame;
    ASSERT_GE(CameraAt().y, kMinY - 1e-4f) << "frame " << frame;
    lowest = std::min(lowest, CameraAt().y);
  }
  EXPECT_TRUE(Hub().checkGround) << "the hero has landed";
  // The margin of 0.1 is the follow's dead zone: the camera may come to rest that far above the
  // limit without reaching it.
  EXPECT_LT(lowest, kMinY + 0.1f) << "the camera came down after the hero";
}

TEST_F(CameraTest, ANewShakeReplacesTheAmplitudeWhichDecaysToNothing) {
  Start();
  CameraBrain& brain = *MainCamera().gameObject()->GetComponent<CameraBrain>();
  VirtualCamera& lens = *Follow().m_Camera;
  // 0.3 at a decay of 1 per second lasts 0.3 s.
  Follow().GetShakeCamera(0.3f);
  // After 17 frames 0.3 - 17/60 leaves about 0.017. Two more frames would take it to about -0.017,
  // so the exact zero expected next shows that the decay is clamped and does not go negative.
  Step(17);
  EXPECT_NEAR(Follow().strengthShakeCameraCurrent, 0.3f - 17 / 60.0f, 1e-5f);
  EXPECT_EQ(lens.noise.amplitudeGain, Follow().strengthShakeCameraCurrent);
  EXPECT_GT(brain.lastNoiseOffset().Magnitude(), 0) << "the view shakes";
  Step(2);
  EXPECT_EQ(Follow().strengthShakeCameraCurrent, 0);
  EXPECT_EQ(lens.noise.amplitudeGain, 0);
  EXPECT_EQ(brain.lastNoiseOffset(), (Vector2{0, 0}));

  // A weaker shake set during a strong one cuts it short: it replaces, never adds.
  Follow().GetShakeCamera(0.3f);
  Step(6);
  // By now 0.2 of the first shake is left. Replacing it gives 0.1, and 0.05 three frames later;
  // adding would give 0.25 there, and keeping the stronger of the two 0.15.
  Follow().GetShakeCamera(0.1f);
  Step(3);
  EXPECT_NEAR(Follow().strengthShakeCameraCurrent, 0.1f - 3 / 60.0f, 1e-5f);
  Step(4);
  EXPECT_EQ(Follow().strengthShakeCameraCurrent, 0);
}

TEST_F(CameraTest, AtTimeScaleZeroTheShakeAndTheViewHold) {
  Start();
  Hold("MoveButtons/Right", 20);  // the camera is on its way after the hero
  Follow().GetShakeCamera(0.3f);
  Step(1);
  Time::timeScale = 0;
  // One frame runs at scale zero before the values are recorded, so the comparison below is
  // between paused frames and does not include the last moving one.
  Step(1);
  const float amplitude = Follow().strengthShakeCameraCurrent;
  const Vector3 view = MainCamera().position();
  const Vector2 body = CameraAt();
  Step(60);
  EXPECT_EQ(Follow().strengthShakeCameraCurrent, amplitude);
  EXPECT_EQ(Follow().m_Camera->noise.amplitudeGain, amplitude);
  EXPECT_EQ(CameraAt(), body);
  EXPECT_EQ(MainCamera().position(), view) << "neither the follow nor the noise moves the view";
  Time::timeScale = 1;
  Step(6);
  // The 60 paused frames cost the shake nothing; the six running ones take off 0.1.
  // Time::timeScale is static, so it has to be put back before any step that relies on time
  // passing.
  EXPECT_NEAR(Follow().strengthShakeCameraCurrent, amplitude - 6 / 60.0f, 1e-5f);
}

TEST_F(CameraTest, DisablingStopsEveryTweenAndTheFollow) {
  Start({-4, -2.2f}, R"(,{"id":8,"name":"Banner"})");
  Transform& banner = *GameObject::Find("Banner")->transform();
  // The banner has nothing to do with the camera, which is the point: disabling the follow ends
  // tweens on other objects as well. The tween must still be running when that happens, or the
  // IsPlaying check would prove nothing.
  TweenHandle grow = Tween::ScaleTo(&banner, 2, 1);
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(20);
  ASSERT_GT(Body().velocity().x, 0);
  // Stopping the per-frame follow would not be enough, since a kinematic body keeps its last
  // velocity and would coast on. The assertion above makes sure there was a velocity to lose. The
  // finger stays down, so the hero runs on and the gap opens.
  Follow().SetEnabled(false);
  EXPECT_FALSE(grow.IsPlaying());
  const Vector3 scale = banner.localScale();
  const Vector2 at = CameraAt();
  Step(30);
  EXPECT_GT(scale.x, 1);
  EXPECT_EQ(banner.localScale(), scale) << "the tween ended where it stood";
  EXPECT_EQ(CameraAt(), at) << "the camera stops with its follow";
  EXPECT_GT(HeroAt().x, at.x + 1);

  Follow().SetEnabled(true);
  Step(10);
  EXPECT_GT(CameraAt().x, at.x) << "enabled again, it follows again";
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Right"));
}

// A view-change region, by default at x 0 and tall enough for the hero on the floor.
std::string Region(const std::string& fields, Vector2 at = {0, 0}, Vector2 size = {1, 10}) {
  // Doubled braces are fmt's escape for literal ones. `fields` comes last, after a comma, so it
  // must not be empty. The default box covers x -0.5 to 0.5, and the values -30 and 30 lie outside
  // the rig's limits, so a rewritten limit is easy to tell from an untouched one.
  return fmt::format(R"(,{{"id":7,"name":"ViewChange","position":[{},{},0],"components":[
    {{"type":"BoxCollider2D","size":[{},{}],"isTrigger":true}},
    {{"type":"CameraViewChange","position_Left":-30,"position_Right":30,{}}}]}})",
                     at.x, at.y, size.x, size.y, fields);
}

struct RegionCase {
  const char* what;
  const char* fields;
  float heroX;          // the hero starts here and runs through the region
  const char* control;  // the move button held
  Vector2 wantX, wantY;
};

// The flag picks the end of the range, true for the minimum (x) and false for the maximum (y); the
// side the hero leaves by picks the value, 30 on the right and -30 on the left. Results such as
// {30, 10} are expected: the order demanded of authored limits is not enforced on these writes.
const RegionCase kRegions[] = {
    {"x mode, the minimum, left toward the right", R"("ViewX":true,"left":true)", -4, "MoveButtons/Right",
     {30, kMaxX}, {kMinY, kMaxY}},
    {"x mode, the maximum, left toward the left", R"("ViewX":true,"left":false)", 4, "MoveButtons/Left",
     {kMinX, -30}, {kMinY, kMaxY}},
    {"y mode, the minimum, left toward the right", R"("ViewX":false,"bottom":true)", -4, "MoveButtons/Right",
     {kMinX, kMaxX}, {30, kMaxY}},
    {"y mode, the maximum, left toward the left", R"("ViewX":false,"bottom":false)", 4, "MoveButtons/Left",
     {kMinX, kMaxX}, {kMinY, -30}},
};

TEST_F(CameraTest, ARegionLeftByTheHeroRewritesOneLimitBySide) {
  for (const RegionCase& c : kRegions) {
    Start({c.heroX, -2.2f}, Region(c.fields));
    // Long enough to bring the hero into the region but not out of it, so a limit changed on entry
    // would show in the two checks that follow.
    Hold(c.control, 20);
    EXPECT_EQ(Follow().distanceCamera_X, (Vector2{kMinX, kMaxX})) << c.what << ": not while the hero is inside";
    EXPECT_EQ(Follow().distanceCamera_Y, (Vector2{kMinY, kMaxY})) << c.what << ": not while the hero is inside";
    Hold(c.control, 60);
    // The region ends 0.5 from the centre, so more than 1 leaves room for the hero's own width and
    // means the exit has happened.
    ASSERT_GT(std::fabs(HeroAt().x), 1) << c.what << ": the hero is through";
    EXPECT_EQ(Follow().distanceCamera_X, c.wantX) << c.what;
    EXPECT_EQ(Follow().distanceCamera_Y, c.wantY) << c.what;
    SceneManager::UnloadAll();
  }
}

TEST_F(CameraTest, ARegionLeftByAnythingButTheHeroChangesNothing) {
  // A crate dropped through a region high above the floor, far from the hero.
  Start({-4, -2.2f}, Region(R"("ViewX":false,"bottom":true)", {20, 3}, {1, 2}) +
                         R"(,{"id":8,"name":"Crate","position":[20,6,0],
      "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D","size":[0.5,0.5]}]})");
  Step(120);
  // The region spans y 2 to 4 and the crate starts at 6. It comes to rest on the floor near y
  // -2.45, so being below -2 means it has entered and left the region.
  ASSERT_LT(GameObject::Find("Crate")->transform()->position().y, -2) << "the crate has fallen through";
  EXPECT_EQ(Follow().distanceCamera_X, (Vector2{kMinX, kMaxX}));
  EXPECT_EQ(Follow().distanceCamera_Y, (Vector2{kMinY, kMaxY}));
}

// The flag is true for the minimum, held in x, and false for the maximum, held in y. All four ends
// get values that differ from the rig's, so a write to the wrong end or axis would show.
TEST_F(CameraTest, SetCameraViewWritesTheNamedLimit) {
  Start();
  Follow().SetCamaraView_X(-2, true);
  Follow().SetCamaraView_X(20, false);
  Follow().SetCamaraView_Y(0, true);
  Follow().SetCamaraView_Y(5, false);
  EXPECT_EQ(Follow().distanceCamera_X, (Vector2{-2, 20}));
  EXPECT_EQ(Follow().distanceCamera_Y, (Vector2{0, 5}));
}

// ---- scenes the camera cannot work in ----

struct Missing {
  const char* what;
  const char* scene;
  const char* message;
};

// The first scene does have a player, yet the camera must not follow it, because it gets the
// player through the hub. The second has a hub that has no player to name.
const Missing kMissing[] = {
    {"no hub", R"({"objects":[
       {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
       {"id":4,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[80,1]}]},
       {"template":"Player","id":5,"position":[4,-2.2,0]},
       {"template":"CameraRig","id":6}]})",
     "CameraFollowPlayer on 'Main Camera': no GameManager in this scene; registering the main camera and following "
     "the player skipped"},
    {"no player", R"({"objects":[
       {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
       {"template":"GameManager","id":2,"overrides":{"GameManager":{"typeResourcesScenes":10}}},
       {"template":"CameraRig","id":6}]})",
     "CameraFollowPlayer on 'Main Camera': the GameManager names no player, so the camera stays where it is"},
};

TEST_F(PlayTest, WithoutTheHubOrThePlayerTheCameraSaysSoOnceAndStays) {
  for (const Missing& m : kMissing) {
    // Capturing starts before the load so that messages logged while the scene is being built are
    // counted too.
    LogCapture log;
    LoadSceneJson(m.scene, "Level");
    Step(90);
    // Counts any line that mentions the component over 90 frames, so a report repeated per frame,
    // or a second complaint of another kind, fails here.
    EXPECT_EQ(log.Count("CameraFollowPlayer"), 1) << m.what;
    EXPECT_TRUE(log.Contains(m.message)) << m.what;
    const Vector3 at = CameraFollowPlayer::Instance()->m_Camera->transform()->position();
    EXPECT_EQ(at, (Vector3{0, -1, -10})) << m.what << ": where the rig authors it";
    SceneManager::UnloadAll();
  }
}

TEST_F(CameraTest, ARegionWithoutTheCameraSaysSoOnce) {
  LogCapture log;
  // A plain object takes the rig's place, which keeps the JSON valid while leaving the scene
  // without a follow camera. Follow() and the helpers built on it must not be used in this test.
  LoadSceneJson(CameraScene(Region(R"("ViewX":true,"left":true)"), R"({"id":6,"name":"NoRig"})"), "Level");
  Step(1);
  WaitOutFadeIn();
  Hold("MoveButtons/Right", 80);
  // The run back crosses the region a second time; without a second exit, the count of one would
  // not show that the message is held back after the first.
  Hold("MoveButtons/Left", 80);
  ASSERT_LT(HeroAt().x, -1) << "the hero has left the region twice";
  EXPECT_EQ(log.Count("CameraViewChange on 'ViewChange': no CameraFollowPlayer in this scene"), 1);
}

// ---- the body and the authored values ----

TEST_F(CameraTest, AVirtualCameraWithoutABodyIsGivenAKinematicOne) {
  // The rig refers to its parts by id: m_Camera 62 is the Lens object, which is deliberately
  // written without a Rigidbody2D.
  const std::string bareRig = R"({"id":6,"name":"Rig","children":[
    {"id":61,"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"},{"type":"CameraBrain"},
      {"type":"CameraFollowPlayer","m_Camera":62,"mainCamera":61}]},
    {"id":62,"name":"Lens","components":[{"type":"VirtualCamera"}]}]})";
  LoadSceneJson(CameraScene("", bareRig), "Level");
  Step(1);
  WaitOutFadeIn();
  Rigidbody2D* body = GameObject::Find("Lens")->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // The follow must hold the very body that was added to the lens, since it moves the camera by
  // setting that body's velocity.
  EXPECT_EQ(Follow().rigidbody2d.get(), body);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->interpolation(), RigidbodyInterpolation2D::Interpolate);
  EXPECT_TRUE(body->freezeRotation());
  EXPECT_NEAR(CameraAt().x, -4, 1e-4f) << "the new body starts on the hero";
  // This rig sets no limits, so the fixture's y minimum of -1 does not apply and the camera takes
  // the hero's own y of -2.2.
  EXPECT_NEAR(CameraAt().y, -2.2f, 1e-4f);
  Hold("MoveButtons/Right", 40);
  EXPECT_GT(CameraAt().x, -3) << "and it follows by that body";
}

struct Fault {
  const char* what;
  const char* overrides;
  const char* message;
};

// Each message starts with the object, component and field at fault. In the last case the bad
// value sits on the virtual camera's body, but the error names m_Camera, the field through which
// the follow reaches it.
const Fault kFaults[] = {
    {"limits the wrong way round", R"("Main Camera/CameraFollowPlayer":{"distanceCamera_X":[5,-5]})",
     "Main Camera.CameraFollowPlayer.distanceCamera_X: the minimum (x) is above the maximum (y)"},
    {"a follow that never moves", R"("Main Camera/CameraFollowPlayer":{"speedMoveTow":0})",
     "Main Camera.CameraFollowPlayer.speedMoveTow: must be above 0"},
    {"a shake that grows", R"("Main Camera/CameraFollowPlayer":{"strengthShakeCameraSub":-1})",
     "Main Camera.CameraFollowPlayer.strengthShakeCameraSub: must not be negative"},
    {"a dynamic body on the virtual camera", R"("Virtual Camera/Rigidbody2D":{"bodyType":0})",
     "Main Camera.CameraFollowPlayer.m_Camera: the virtual camera's body must be kinematic"},
};

TEST_F(PlayTest, CameraFaultsAreLoadErrorsNamingTheField) {
  for (const Fault& f : kFaults) {
    LogCapture log;
    // `overrides` is the inside of the overrides object, and the closing braces end that object
    // and the rig. It replaces the default rig's settings altogether, so a case brings in just its
    // own fault. No frame is stepped: the errors must come from the load itself.
    LoadSceneJson(CameraScene("", std::string(R"({"template":"CameraRig","id":6,"overrides":{)") + f.overrides + "}}"),
                  "Level");
    EXPECT_TRUE(log.Contains(f.message)) << f.what;
    SceneManager::UnloadAll();
  }
}

}  // namespace
}  // namespace game::test
