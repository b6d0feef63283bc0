// The hero's authored data: faults a scene could not play with are load
// errors naming the field; a scene without the interface services runs
// with one error line for each missing one.
#include <gtest/gtest.h>

#include "play/input/InputManager.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

// The hero on flat ground, with the store and the hub but no interface canvas
// and no sound service.
std::string HeroScene(const std::string& overrides) {
  // The argument lands inside the Player's own overrides object, so it must be bare members such
  // as "PlayerInfor":{...}, without outer braces; a syntax slip there would break the whole scene
  // and not just the hero. The floor is 1 high around y = -3.2, so its top is at -2.7 and the hero
  // at -2.2 starts just above it.
  return R"({"objects":[
    {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
    {"template":"GameManager","id":2,"overrides":{"GameManager":{"typeResourcesScenes":10}}},
    {"id":3,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[20,1]}]},
    {"template":"Player","id":4,"position":[-4,-2.2,0],"overrides":{)" + overrides + R"(}}]})";
}

// One broken field per row: `overrides` is handed to HeroScene, `message` must appear in the log,
// and `what` only labels a failed row.
struct Fault {
  const char* what;
  const char* overrides;
  const char* message;
};

// Each message starts with object, component and field. Zero is the tested edge where a value must
// be above 0, as for healthMax and jumpMulti, while friction and the boost time are refused only
// below 0. The surface lists are measured against the hub's 4 layerMasks, so an empty list reports
// 0 and a single entry reports 1.
const Fault kFaults[] = {
    {"a parameter name the animator lacks", R"("PlayerAnimation":{"nameParameterAnimator":["move","jump","skill"]})",
     "Player.PlayerAnimation.nameParameterAnimator: the animator has no integer parameter 'jump'"},
    {"a table of two names", R"("PlayerAnimation":{"nameParameterAnimator":["move","air"]})",
     "Player.PlayerAnimation.nameParameterAnimator: needs the three names"},
    {"no health to divide by", R"("PlayerInfor":{"healthMax":0})", "Player.PlayerInfor.healthMax: must be above 0"},
    {"negative mana maximum", R"("PlayerInfor":{"manaMax":-5})", "Player.PlayerInfor.manaMax: must be above 0"},
    {"negative friction", R"("BoxCollider2D":{"friction":-1})", "Player.BoxCollider2D.friction: must not be negative"},
    {"jumps that never leave the ground", R"("PlayerJump":{"jumpMulti":0})",
     "Player.PlayerJump.jumpMulti: must be above 0, or no jump leaves the ground"},
    {"a negative boost time", R"("PlayerJump":{"timeStopJumping":-0.1})",
     "Player.PlayerJump.timeStopJumping: must not be negative"},
    {"no run dust for four surfaces", R"("PlayerEffect":{"particleSystemsMove":[]})",
     "Player.PlayerEffect.particleSystemsMove: needs one entry per surface kind of the hub (4 in layerMasks), not 0"},
    {"no landing dust for four surfaces", R"("PlayerEffect":{"particleSystemsFall":[]})",
     "Player.PlayerEffect.particleSystemsFall: needs one entry per surface kind of the hub (4 in layerMasks), not 0"},
    {"run sounds for one surface", R"("PlayerAudio":{"audioInforRuns":[{"volumeDefault":1}]})",
     "Player.PlayerAudio.audioInforRuns: needs one entry per surface kind of the hub (4 in layerMasks), not 1"},
};

TEST_F(PlayTest, HeroFaultsAreLoadErrorsNamingTheField) {
  for (const Fault& f : kFaults) {
    // A new capture for each row, opened before the load because the faults are reported while
    // loading, with no frame stepped. A shared one could let an earlier row's message satisfy a
    // later row.
    LogCapture log;
    LoadSceneJson(HeroScene(f.overrides), "Level");
    EXPECT_TRUE(log.Contains(f.message)) << f.what;
  }
}

TEST_F(PlayTest, WithoutTheInterfaceEachMissingServiceIsReportedOnce) {
  LogCapture log;
  LoadSceneJson(HeroScene(""), "Level");
  WaitOutFadeIn();
  // A second of extra frames gives a report made on every update the chance to repeat itself and
  // spoil the count below.
  Step(60);
  // The count and the five different messages work together: Contains alone would accept repeats,
  // while exactly 5 errors leaves room for each message once and for no other error.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_TRUE(log.Contains("PlayerAudio on 'Player': no sound service registered yet; its volume stays as authored"));
  EXPECT_TRUE(log.Contains("PlayerController on 'Player': no ResourcesUIManager in this scene; the health and mana bars skipped"));
  EXPECT_TRUE(log.Contains("PlayerMovement on 'Player': no InputManager in this scene; the hero's input skipped"));
  EXPECT_TRUE(log.Contains("PlayerJump on 'Player': no InputManager in this scene; the jump button skipped"));
  EXPECT_TRUE(log.Contains("PlayerSkill on 'Player': no InputManager in this scene; the attack and dash buttons skipped"));
  EXPECT_TRUE(Hub().checkGround) << "and the hero still stands on its floor";
  // With no input the hero must still be at its authored x.
  EXPECT_NEAR(HeroAt().x, -4, 1e-4f);
}

TEST_F(PlayTest, WithoutASafeAreaTheJoystickWorksUnscaledAndSaysSoOnce) {
  LogCapture log;
  // The pad's centre is 300,300 from the lower left corner. Its EventTrigger passes presses and
  // drags to the InputManager on object 2, which refers to pad and knob by the ids 3 and 4, so
  // these numbers must change together.
  LoadSceneJson(R"({"objects":[
    {"id":1,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"},
      {"type":"CanvasScaler","referenceResolution":[1280,720],"matchWidthOrHeight":1}],"children":[
      {"id":2,"name":"Controls","components":[
        {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"InputManager","joyStick":3,"stick":4,"defaultPosition":3}],"children":[
        {"id":3,"name":"Base","components":[
          {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"anchoredPosition":[300,300],"sizeDelta":[400,400]},
          {"type":"Image","color":"#00000000"},
          {"type":"EventTrigger","onPointerDown":[{"target":2,"method":"StartMoveMobile_JoyStick"}],
           "onDrag":[{"target":2,"method":"DragMoveMobile_JoyStick"}]}],"children":[
          {"id":4,"name":"Knob","components":[{"type":"RectTransform","sizeDelta":[40,40]}]}]}]}]}]})",
                "Level");
  Step(1);
  Touch(0, TouchPhase::Began, {300, 300});
  Step(1);
  // The finger moves on by 100 a frame, from 400 to 800, ending 500 right of the press. Several
  // drag frames are needed: with one alone, an error logged on every drag would also count as 1.
  for (int i = 1; i <= 5; ++i) {
    Touch(0, TouchPhase::Moved, {300.0f + 100 * i, 300});
    Step(1);
  }
  const Vector3 knob = GameObject::Find("Knob")->transform()->position();
  // The press was at x = 300, so the difference is the knob's own travel, which stops at the
  // radius although the finger went further.
  EXPECT_NEAR(knob.x - 300, InputManager::radiusSticks, 1e-3f) << "the radius unscaled";
  EXPECT_TRUE(InputManager::Instance()->moveRightMobile);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no SafeArea in this scene; the drag's screen scale skipped"));
}

}  // namespace
}  // namespace game::test
