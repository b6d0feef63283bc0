// The window's events as input, on SDL's dummy video driver.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Each test builds SDL events by hand, sends them through SDL's own queue, and reads the outcome
// from static calls. The expected screen positions are worked out from the window's 320 x 240.
class InputWindowTest : public test::EngineTest {
 protected:
  // SDL picks its video driver when the subsystem starts, so the variable has to be set first. The
  // ASSERTs end the set-up on failure, since the helpers below take the window's id.
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("input test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    // The mapping is static and would outlast this fixture, so it is cleared for the tests that
    // follow.
    InputSystem::SetWindowMapping(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EngineTest::TearDown();
  }

  // One frame's input step of a system that reads the window.
  void Frame(const std::vector<SDL_Event>& events) {
    // The loop copies each event because SDL_PushEvent takes a pointer it may write through; SDL
    // then copies the event into its queue, so the local may end at once.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    system.OnInput();
  }
  SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
  }
  // SDL_Event is a union, so the fields must be written through the member that belongs to the
  // type. For a motion, button tells what is held: the left button gives its mask, while 0 makes a
  // hover with no button down.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
      e.motion.which = which;
    } else {
      e.button.windowID = SDL_GetWindowID(window);
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = SDL_GetWindowID(window);
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  SDL_Window* window = nullptr;
  InputSystem system{true, {}, nullptr};
};

TEST_F(InputWindowTest, QuitEventRequestsQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Frame({quit});
  EXPECT_TRUE(Application::IsQuitRequested());
}

// Writes down every pause notification it receives.
class PauseProbe : public Behaviour {
 public:
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(InputWindowTest, GoingToTheBackgroundAndBackIsThePauseNotification) {
  LoadSceneJson(R"({"objects": []})");
  auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
  auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  // Minimised and backgrounded together is one pause; restoring ends it once.
  Frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED), background});
  Frame({windowEvent(SDL_WINDOWEVENT_RESTORED), foreground});
  Frame({background});
  Frame({foreground});
  EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputWindowTest, KeysArriveByTheirStoredCodesAndRepeatsAreIgnored) {
  Frame({Key(SDL_KEYDOWN, SDLK_LSHIFT), Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYDOWN, SDLK_AUDIOPLAY)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // Shift went down a frame earlier and is only repeated here, so it counts as held but not as
  // newly pressed.
  Frame({Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYDOWN, SDLK_LSHIFT, 1)});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
}

TEST_F(InputWindowTest, TheWindowSendsTypedTextOnlyWhileTextEntryIsOn) {
  Frame({});
  EXPECT_FALSE(SDL_IsTextInputActive()) << "SDL starts text entry with the video; nothing wants it yet";
  Input::SetTextEntry(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  Frame({Key(SDL_KEYDOWN, SDLK_z), Text("Zo"), Text("ë")});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Z));
  EXPECT_EQ(Input::inputString(), "Zoë");
  Frame({Key(SDL_KEYDOWN, SDLK_a)});
  EXPECT_EQ(Input::inputString(), "") << "the key alone is no text";
  Input::SetTextEntry(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  Frame({Text("x")});
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputWindowTest, TheLeftMouseButtonIsTouchZeroWithYUpward) {
  ASSERT_EQ(SDL_GetNumTouchDevices(), 0);
  Frame({Mouse(SDL_MOUSEMOTION, 5, 5, 0), Mouse(SDL_MOUSEBUTTONDOWN, 10, 40, SDL_BUTTON_RIGHT)});
  EXPECT_EQ(Input::touchCount(), 0) << "hovering and other buttons are no touch";
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 40)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // The window's y is turned over within its height of 240: 240 - 40 = 200. Likewise 240 becomes 0
  // and 0 becomes 240 below.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 200));
  Frame({Mouse(SDL_MOUSEMOTION, 30, 240)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 0));
  Frame({Mouse(SDL_MOUSEBUTTONUP, 31, 0)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(31, 240));
}

TEST_F(InputWindowTest, MouseEventsMadeUpFromFingersAreNoSecondTouch) {
  // SDL marks the mouse events it makes from fingers with SDL_TOUCH_MOUSEID; counting them would
  // report one finger twice.
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputWindowTest, FingersTakeTheLowestFreeIdInScreenPixels) {
  // The ids follow the order of arrival, not SDL's numbers 1234 and 77. The first point is 0.5 *
  // 320 = 160 and (1 - 0.25) * 240 = 180.
  Frame({Finger(SDL_FINGERDOWN, 1234, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 77, 0, 1)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 180));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));
  // A lifted finger stays in the list for the frame it ends in, so finger 77 is still at index 1.
  Frame({Finger(SDL_FINGERUP, 1234, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 77, 0.25f, 1)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(80, 0));
  // The ended touch is gone, so finger 77 moves to index 0 but keeps id 1; index and fingerId are
  // different things. Finger 999 never went down, so its motion adds no touch.
  Frame({Finger(SDL_FINGERDOWN, 5, 1, 0), Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id is taken again";
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(320, 240));
}

TEST_F(InputWindowTest, ADrawingLayerMappingPlacesWindowPointsOnTheScreen) {
  // A frame of 640x480 shown at half size in the window.
  InputSystem::SetWindowMapping([](Vector2 p) { return Vector2{p.x * 2, 480 - p.y * 2}; });
  // The mapping takes the place of the built-in flip: 10 * 2 = 20 and 480 - 40 * 2 = 400, where
  // the flip alone would give 10 and 200.
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 40)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 400));
}

}  // namespace
}  // namespace engine
