/*
 * Injects keys, pointers and text, steps the engine, and checks what game code would read from
 * Input in that frame. Injected events queue up until the next Step, which applies them in order;
 * the down, up and typed text answers then last for that one frame. An event that would hide an
 * earlier one, such as a release in the frame of its press, is held back for a later Step, and
 * several tests follow such events frame by frame.
 */
#include "engine/input/Input.h"

#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class InputTest : public test::EngineTest {};

// The three answers Input gives about one key, compared as a whole so that a wrong flag beside a
// right one is caught.
struct KeyState {
  bool held, down, up;
  bool operator==(const KeyState&) const = default;
};
KeyState StateOf(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, KeyIsPressedForOneFrameHeldUntilReleasedThenReleasedForOneFrame) {
  EXPECT_EQ(StateOf(KeyCode::Space), (KeyState{false, false, false}));
  Input::InjectKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "events wait for the frame's input step";
  Step();
  EXPECT_EQ(StateOf(KeyCode::Space), (KeyState{true, true, false}));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  Step();
  EXPECT_EQ(StateOf(KeyCode::Space), (KeyState{true, false, false}));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  Input::InjectKey(KeyCode::Space, false);
  Step();
  EXPECT_EQ(StateOf(KeyCode::Space), (KeyState{false, false, true}));
  // In the frame of the release the key already counts as not held, though GetKeyUp is true.
  EXPECT_FALSE(Input::anyKey());
  Step();
  EXPECT_EQ(StateOf(KeyCode::Space), (KeyState{false, false, false}));
  EXPECT_EQ(StateOf(KeyCode::A), (KeyState{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
  Input::InjectKey(KeyCode::LeftShift, true);
  // Applied at once, this release would leave the key not held at the end of the frame and the
  // press could be missed, so it waits for the next frame.
  Input::InjectKey(KeyCode::LeftShift, false);
  Input::InjectKey(KeyCode::A, true);
  Step();
  EXPECT_EQ(StateOf(KeyCode::LeftShift), (KeyState{true, true, false}));
  EXPECT_EQ(StateOf(KeyCode::A), (KeyState{true, true, false})) << "other keys do not wait";
  Step();
  EXPECT_EQ(StateOf(KeyCode::LeftShift), (KeyState{false, false, true}));
}

TEST_F(InputTest, EventsThatChangeNothingAreDropped) {
  Input::InjectKey(KeyCode::W, false);  // not held
  Step();
  EXPECT_EQ(StateOf(KeyCode::W), (KeyState{false, false, false}));
  Input::InjectKey(KeyCode::W, true);
  Step();
  Input::InjectKey(KeyCode::W, true);  // already held: no second press
  Step();
  EXPECT_EQ(StateOf(KeyCode::W), (KeyState{true, false, false}));
  Input::InjectKey(KeyCode::None, true);
  // Neither None nor a code outside the known keys may register. W is still held from before, so
  // only anyKeyDown can show that nothing new was pressed.
  Input::InjectKey(static_cast<KeyCode>(5000), true);
  Step();
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, TypedTextIsTheFramesInputStringAndKeysAloneTypeNothing) {
  Input::InjectKey(KeyCode::A, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(Input::inputString(), "") << "a key is no text";
  Input::InjectText("Zoë ");
  // Texts injected before the same Step are joined in order, not replaced by the last one.
  Input::InjectText("Ñandú");
  Step();
  EXPECT_EQ(Input::inputString(), "Zoë Ñandú");
  Step();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, EditingKeysStandInTheTypedTextInTheOrderTheyCame) {
  Input::InjectText("ab");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("c");
  Input::InjectKey(KeyCode::Backspace, false);  // a release types nothing
  // The keypad's Enter types a line break just as Return does; Backspace types \b.
  Input::InjectKey(KeyCode::KeypadEnter, true);
  Step();
  EXPECT_EQ(Input::inputString(), "ab\bc\n");
  // Releases the key before the next part, so that only events injected there decide its three
  // frames.
  Input::InjectKey(KeyCode::KeypadEnter, false);
  Step();

  // Backspace twice in one frame: the second press waits a frame, and the
  // text typed after it waits with it rather than going first.
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectKey(KeyCode::Backspace, false);
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("x");
  Input::InjectKey(KeyCode::Return, true);
  std::vector<std::string> frames;
  for (int i = 0; i < 3; ++i) {
    Step();
    frames.push_back(Input::inputString());
  }
  // Frame 1 takes the first press and frame 2 the release, which types nothing. Frame 3 takes the
  // second press with the x and the Return queued behind it.
  EXPECT_EQ(frames, (std::vector<std::string>{"\b", "", "\bx\n"}));
}

TEST_F(InputTest, TypedTextLosesControlCharactersAndMalformedTextIsDropped) {
  // Control characters are taken out one by one, but a malformed sequence drops the whole text:
  // "ok" followed by a cut sequence gives nothing, not "ok". The first literal is split before the
  // c because \x01c would be read as one escape.
  const std::pair<const char*, const char*> cases[] = {
      {"a\tb\r\n\x7f\x01" "c", "abc"},
      {"日本 🙂!", "日本 🙂!"},   // four-byte sequences too
      {"ok\xc3", ""},             // a cut sequence
      {"\xc3\x28", ""},           // a lead byte without its follower
      {"\xc0\xaf", ""},           // an overlong '/'
      {"\xed\xa0\x80", ""},       // a surrogate
      {"\xf4\x90\x80\x80", ""},   // beyond U+10FFFF
      {"\x80", ""},
  };
  for (const auto& [typed, kept] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(typed)));
    Input::InjectText(typed);
    Step();
    EXPECT_EQ(Input::inputString(), kept);
  }
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterItsEndFrame) {
  Input::InjectPointer(0, TouchPhase::Began, {100, 50});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
  // With no event for the pointer, the touch stays in the list and turns from Began to Stationary.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectPointer(0, TouchPhase::Moved, {120, 60});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 60));
  Input::InjectPointer(0, TouchPhase::Ended, {125, 61});
  Step();
  // An ended touch is still listed for this one frame, so that its end and last position can be
  // read.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(125, 61));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheirIdsAndOrder) {
  Input::InjectPointer(3, TouchPhase::Began, {10, 10});
  Input::InjectPointer(1, TouchPhase::Began, {20, 20});
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are listed in the order they began, not by id, so finger 3 comes before finger 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Input::InjectPointer(3, TouchPhase::Ended, {10, 10});
  Input::InjectPointer(1, TouchPhase::Moved, {25, 20});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  Step();
  // Once the ended touch has had its frame it leaves the list, and finger 1 moves from index 1 to
  // index 0.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 20));
}

TEST_F(InputTest, ATapInOneFrameBeginsThenEndsOnTheNextFrame) {
  Input::InjectPointer(0, TouchPhase::Began, {5, 5});
  Input::InjectPointer(0, TouchPhase::Moved, {6, 5});
  Input::InjectPointer(0, TouchPhase::Ended, {7, 5});
  Input::InjectPointer(0, TouchPhase::Began, {50, 50});  // a second tap behind the first
  // Frame 1 merges the press and the move into Began at (6, 5). The release waits for frame 2, and
  // the second press of the same id for frame 3, since each needs a frame of its own.
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 5)) << "a move in the frame of the press keeps Began";
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 5));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
}

TEST_F(InputTest, MovesAndReleasesOfUnknownPointersAreIgnored) {
  Input::InjectPointer(4, TouchPhase::Moved, {1, 1});
  Input::InjectPointer(4, TouchPhase::Ended, {1, 1});
  // A negative id is refused even for a press, which would otherwise start a touch.
  Input::InjectPointer(-1, TouchPhase::Began, {1, 1});
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // The list is empty here, so index 0 is already out of range.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "an index out of range reads as an empty touch";
}

}  // namespace
}  // namespace engine
