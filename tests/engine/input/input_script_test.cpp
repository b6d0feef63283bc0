/*
 * Exercises the text form of input events at two levels: by calling the parser and formatter
 * directly, and by letting the installed input system replay or record files while frames are
 * stepped. The direct tests compare event lists or error messages. The replay tests set the file
 * names in the shared options, then call Reinstall, which reads those options, and only then step.
 * A recording is read back after the engine is reset, and faults with either file must request a
 * quit and log one error.
 */
#include "engine/input/InputScript.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Parses text from memory under the name play.input, which the expected messages contain. On a
// fault the result is empty and the message is in error.
std::optional<std::vector<TimedInputEvent>> ParseText(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return InputScript::Parse(in, "play.input", error);
}

// Returns the whole file as text; a file that cannot be opened reads as an empty string, so a
// comparison with expected content then fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InputScriptTest, ReadsEveryKindOfEvent) {
  std::string error;
  auto events = ParseText(
      "# a short play\n"
      "\n"
      "1 key down Space\n"
      "3 key up 32   # the code reads as well as the name\n"
      "3 pointer down 0 640 360\n"
      "4 pointer move 0 650.5 -2\n"
      "9 pointer up 2 1e2 0\n"
      "9 text Zoë\\sÑandú\n"
      R"(9 text \\\n\x41\x2a)" "\n",
      error);
  ASSERT_TRUE(events) << error;
  // The comment and blank lines leave no event. The code 32 and the name Space give the same key,
  // 1e2 reads as 100, and in typed text \s is a space, \x41 an A and \x2a an asterisk.
  const std::vector<TimedInputEvent> expected = {
      {1, {Kind::KeyDown, KeyCode::Space, 0, {}}},
      {3, {Kind::KeyUp, KeyCode::Space, 0, {}}},
      {3, {Kind::PointerDown, KeyCode::None, 0, {640, 360}}},
      {4, {Kind::PointerMove, KeyCode::None, 0, {650.5f, -2}}},
      {9, {Kind::PointerUp, KeyCode::None, 2, {100, 0}}},
      {9, {Kind::Text, KeyCode::None, 0, {}, "Zoë Ñandú"}},
      {9, {Kind::Text, KeyCode::None, 0, {}, "\\\nA*"}},
  };
  EXPECT_EQ(*events, expected);
}

TEST(InputScriptTest, FormattedLinesReadBackToTheSameEvents) {
  // Values that are easily lost in writing: fractions, a key given by its number 400, and text
  // holding blanks, a backslash, a line break and control characters.
  const std::vector<TimedInputEvent> events = {
      {7, {Kind::KeyDown, KeyCode::LeftShift, 0, {}}},
      {8, {Kind::PointerMove, KeyCode::None, 3, {0.1f, 719.875f}}},
      {8, {Kind::KeyUp, static_cast<KeyCode>(400), 0, {}}},
      {9, {Kind::Text, KeyCode::None, 0, {}, "a b\\c\n# \t\x7fñ"}},
  };
  std::string text;
  // Format returns the line without its line break, so the break is added here.
  for (auto& e : events) text += InputScript::Format(e) + "\n";
  EXPECT_EQ(InputScript::Format(events[0]), "7 key down LeftShift");
  EXPECT_EQ(InputScript::Format(events[1]), "8 pointer move 3 0.1 719.875");
  // Characters that would break up the line are escaped: '#' starts a comment, so it becomes \x23,
  // and the tab and 0x7f are written as hex. The ñ stays as it is.
  EXPECT_EQ(InputScript::Format(events[3]), R"(9 text a\sb\\c\n\x23\s\x09\x7fñ)");
  std::string error;
  auto back = ParseText(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, events);
}

TEST(InputScriptTest, FaultsNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    // A part of the expected message, which may stand anywhere in it.
    const char* fault;
  };
  const Case cases[] = {
      {"1 key down Space\nx key up Space\n", "input file play.input, line 2: 'x' is not a frame number"},
      {"-1 key down A\n", "line 1: '-1' is not a frame number"},
      {"1 key press A\n", "line 1: expected '<frame> key down|up <key>', '<frame> pointer"},
      {"1 mouse down 0 1 1\n", "line 1: expected '<frame> key down|up <key>', '<frame> pointer"},
      {"1 key down\n", "line 1: expected '<frame> key down|up <key>'"},
      {"1 key down Spacebar\n", "line 1: unknown key 'Spacebar'"},
      {"1 key down 0\n", "line 1: unknown key '0'"},
      {"1 key down None\n", "line 1: the key None cannot be pressed"},
      {"1 pointer down 0 5\n", "line 1: expected '<frame> pointer down|move|up <id> <x> <y>'"},
      {"1 pointer down -2 5 5\n", "line 1: '-2' is not a pointer id"},
      {"1 pointer move 0 5 y\n", "line 1: '5 y' is not a position"},
      {"1 pointer down 0 nan 5\n", "line 1: 'nan 5' is not a position"},
      {"1 pointer down 0 5 -inf\n", "line 1: '5 -inf' is not a position"},
      {"1 pointer up 0 infinity 5\n", "line 1: 'infinity 5' is not a position"},
      {"1 text\n", "line 1: expected '<frame> text <typed>'"},
      {"1 text a b\n", "line 1: expected '<frame> text <typed>' (a space in the text is written \\s)"},
      {R"(1 text a\q)", R"(line 1: '\q' is not an escape of typed text)"},
      {R"(1 text \x4)", R"(line 1: '\x' is not an escape of typed text)"},
      {R"(1 text \xg0)", R"(line 1: '\x' is not an escape of typed text)"},
      {R"(1 text a\)", R"(line 1: '\' is not an escape of typed text)"},
      {"\n# c\n5 key down A\n4 key up A\n", "line 4: frame 4 comes after frame 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseText(c.text, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // Most cases spell out only the part from the line number on, so the file name is checked
    // separately for all of them.
    EXPECT_NE(error.find("play.input"), std::string::npos) << error;
  }
}

class InputReplayTest : public test::EngineTest {
 protected:
  // Replaces the installed input system with one built from `options`.
  void Reinstall() {
    // The old systems go first, so that the new one is not added beside them.
    Engine::Get().Reset();
    InstallInputSystems(options);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = saveDir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the path is handed out.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(InputReplayTest, ReplayedEventsTakeEffectInTheirFrame) {
  options.inputFile = Write("play.input",
                            "2 key down Space\n"
                            "2 pointer down 1 10 20\n"
                            "3 text Zoë\\sÑandú\n"
                            "4 key up Space\n"
                            "4 pointer move 1 15 20\n");
  Reinstall();
  // Nothing is scheduled for frame 1, so the events of frame 2 must not show yet.
  Step();  // frame 1
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 0);
  Step();  // frame 2
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // The Space key went down in this frame, but a replayed key types no text; the text line belongs
  // to frame 3.
  EXPECT_EQ(Input::inputString(), "");
  Step();  // frame 3
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::inputString(), "Zoë Ñandú");
  Step();  // frame 4
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 20));
}

TEST_F(InputReplayTest, RecordingWritesWhatTookEffectAndReplaysToTheSameFile) {
  options.recordFile = saveDir + "/first.input";
  Reinstall();
  // Uses up frame 1, so the events injected next take effect in frame 2.
  Step();
  Input::InjectKey(KeyCode::A, true);
  Input::InjectKey(KeyCode::A, false);  // waits a frame
  Input::InjectKey(KeyCode::D, false);  // changes nothing: not recorded
  Input::InjectPointer(0, TouchPhase::Began, {1.5f, 2});
  Input::InjectText("Zoë Ñandú");
  // Frame 2 takes the press, the pointer and the text; frame 3 takes the release that had to wait.
  Step(2);
  Input::InjectPointer(0, TouchPhase::Ended, {3, 4});
  Step();
  // Ends the run before the file is read, so that the recording is complete.
  Engine::Get().Reset();
  const std::string recorded = ReadFile(options.recordFile);
  // The order is that in which events took effect, not that of injection: the release of A was
  // injected second but stands after the pointer and the text.
  EXPECT_EQ(recorded,
            "# input of a run: <frame> key down|up <key> | <frame> pointer down|move|up <id> <x> <y>"
            " | <frame> text <typed>\n"
            "2 key down A\n"
            "2 pointer down 0 1.5 2\n"
            "2 text Zoë\\sÑandú\n"
            "3 key up A\n"
            "4 pointer up 0 3 4\n");

  // The recording becomes the input while a second one is made, so any loss in writing, reading or
  // timing shows as a difference between the two files.
  options.inputFile = options.recordFile;
  options.recordFile = saveDir + "/second.input";
  Reinstall();
  // Frames count from 1 again, and five of them reach past the last event in frame 4.
  Step(5);
  Engine::Get().Reset();
  EXPECT_EQ(ReadFile(options.recordFile), recorded);
}

TEST_F(InputReplayTest, AnUnreadableOrMalformedInputFileIsAnErrorThatEndsTheRun) {
  const std::string missing = saveDir + "/missing.input";
  const std::string bad = Write("bad.input", "1 key down A\n2 key hold A\n");
  const std::pair<std::string, std::string> cases[] = {
      {missing, "input file " + missing + ": cannot be read"},
      {bad, "input file " + bad + ", line 2: expected"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    options.inputFile = file;
    // The capture must exist before Reinstall, since the file is read and the error logged there.
    // A new one for each case keeps the count at that case's own errors.
    LogCapture log;
    Reinstall();
    EXPECT_TRUE(Application::IsQuitRequested());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(message)) << log.Lines()[0].text;
  }
}

TEST(InputScriptTest, ALineWithoutEndIsRefusedAfterTheLengthLimit) {
  std::string error;
  // The longest line allowed still reads; one byte more is an error naming the line.
  const std::string longest = "1 text " + std::string(InputScript::kMaxLineBytes - 7, 'a');
  // The start "1 text " takes 7 bytes, so the letters fill the line exactly to the limit; the line
  // break is not counted.
  auto events = ParseText("1 key down A\n" + longest + "\n", error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ(events->back().event.text.size(), InputScript::kMaxLineBytes - 7);
  EXPECT_FALSE(ParseText("1 key down A\n" + longest + "a", error));
  EXPECT_EQ(error, fmt::format("input file play.input, line 2: longer than {} bytes (no line break?)",
                               InputScript::kMaxLineBytes));
  // A file of zero bytes that never ends stops at the limit.
  EXPECT_FALSE(InputScript::Load("/dev/zero", error));
  // A search backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(error.rfind("input file /dev/zero, line 1: longer than", 0), 0u) << error;
}

TEST_F(InputReplayTest, AnUnwritableRecordFileIsAnError) {
  options.recordFile = saveDir + "/no/such/dir/out.input";
  LogCapture log;
  Reinstall();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_TRUE(log.Contains("record file " + options.recordFile));
}

// Writing stops at the start (a full device, a file that takes no writes) or
// mid-run (the file may grow no further); each ends the run with one error.
TEST_F(InputReplayTest, ARecordThatCannotBeWrittenEndsTheRunWithAnError) {
  // On Linux /dev/full can be opened but refuses each write for lack of space, so the fault shows
  // only when something is written. For /proc/version the expected text leaves the reason out.
  const std::pair<std::string, std::string> atStart[] = {
      {"/dev/full", "record file /dev/full: cannot be written at its start: No space left on device"},
      {"/proc/version", "record file /proc/version: cannot be written"},
  };
  for (const auto& [file, message] : atStart) {
    SCOPED_TRACE(file);
    options.recordFile = file;
    LogCapture log;
    Reinstall();
    EXPECT_TRUE(Application::IsQuitRequested());
    // Resetting before the count makes a second error, logged while the system shuts down, fail
    // the test too.
    Engine::Get().Reset();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(message)) << log.Lines()[0].text;
  }

  options.recordFile = saveDir + "/cut.input";
  Reinstall();
  ASSERT_FALSE(Application::IsQuitRequested());
  Step();
  // From here the file may grow by a few bytes only, as on a disk that has just filled.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Only the soft limit is lowered; with the hard limit unchanged the process may raise it again
  // afterwards.
  rlimit small = before;
  // "2 key down A" and its line break need 13 bytes, so with room for 5 the event cannot be
  // written whole.
  small.rlim_cur = std::filesystem::file_size(options.recordFile) + 5;
  // Writing past the limit raises SIGXFSZ, which by default kills the process. When it is ignored,
  // the write fails with "File too large" instead, so this must come before the limit is set.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  Input::InjectKey(KeyCode::A, true);
  Step();
  // The flag is read before the reset and checked only after the limit and the signal handler are
  // restored, because both apply to the whole test process and a failing ASSERT would leave the
  // function early.
  const bool quit = Application::IsQuitRequested();
  Engine::Get().Reset();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(quit);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("record file " + options.recordFile + ": cannot be written at frame 2: File too large"))
      << log.Lines()[0].text;
}

}  // namespace
}  // namespace engine
