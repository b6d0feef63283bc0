// Tunes: voices of notes on a grid of steps, rendered as the game's sounds are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/DataCheck.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Samples per second, used both to render and to turn seconds into sample indexes, so the two
// always agree.
constexpr int kRate = 44100;

// Rising zero crossings of `s` in [from, to) seconds: the pitch times the time.
int RisingCrossings(const std::vector<float>& s, double from, double to) {
  // Counts steps from at or below zero to above it, so a wave that starts out of silence counts
  // its first rise. A 440 Hz tone over 0.1 s gives about 44.
  int n = 0;
  // Starting one sample late keeps s[i - 1] inside the vector when the window begins at 0; the
  // size check covers a window that reaches past the end.
  for (size_t i = static_cast<size_t>(from * kRate) + 1; i < static_cast<size_t>(to * kRate) && i < s.size(); ++i)
    if (s[i - 1] <= 0 && s[i] > 0) ++n;
  return n;
}

float Peak(const std::vector<float>& s, double from, double to) {
  // Stays 0 for a window without samples, so a test for silence should also know that the
  // rendering is long enough.
  float p = 0;
  for (size_t i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate) && i < s.size(); ++i)
    p = std::max(p, std::fabs(s[i]));
  return p;
}

TEST(SynthTune, NotesSoundOnTheirStepsHeldAndRestedAndVoicesMix) {
  // Steps of 0.1 s: A4 for one step, a rest, then the voice's own 1000 Hz held two steps; a second voice
  // strikes A5 on the last step.
  const Json doc = Json::parse(R"({"step": 0.1, "voices": [
      {"waveform": "square", "frequency": 1000, "volume": 0.5, "notes": "A4 . | x -"},
      {"waveform": "square", "volume": 0.25, "notes": ". . | . A5"}]})");
  LoadErrors errors;
  SynthTune tune;
  ASSERT_TRUE(SynthTune::FromJson(doc, "tune", tune, errors)) << errors.Joined();
  // The bar in the notes only separates and takes no step: "A4 . | x -" is four steps, and 4 times
  // 0.1 s gives the 0.4 s below.
  EXPECT_EQ(tune.steps, 4);
  EXPECT_FLOAT_EQ(tune.duration(), 0.4f);
  const std::vector<float> s = tune.Render(kRate);
  ASSERT_EQ(s.size(), static_cast<size_t>(0.4 * kRate));
  // The margin of one allows for a crossing that falls on the edge of the window.
  EXPECT_NEAR(RisingCrossings(s, 0.0, 0.1), 44, 1);     // A4, 440 Hz
  // Compared with exactly 0: the note before must not ring into the rest.
  EXPECT_EQ(Peak(s, 0.1, 0.2), 0);                      // the rest
  EXPECT_NEAR(RisingCrossings(s, 0.2, 0.3), 100, 1);    // the voice's own 1000 Hz, struck by "x"
  EXPECT_FLOAT_EQ(Peak(s, 0.2, 0.3), 0.5f);
  // Voices add up without being scaled down: 0.5 from the held note plus 0.25 from the second
  // voice.
  EXPECT_FLOAT_EQ(Peak(s, 0.3, 0.4), 0.75f);            // held, with the second voice's A5 on top
}

TEST(SynthTune, FaultyTunesNameTheFileTheVoiceAndTheStep) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Voices are counted from 0 and steps from 1, so 'H4' in "C4 H4" is voices[0], step 2. The
  // limits follow from the step length: two steps of 31 s make 62 s, above 60 s, and a single step
  // of 0.1 s cannot hold a release of 0.2 s.
  const Case cases[] = {
      {R"({"voices": []})", "tune.voices: expected a list of at least one voice"},
      {R"({"step": 0, "voices": [{"notes": "C4"}]})", "tune.step: expected seconds above 0"},
      {R"({"voices": [{"notes": "C4 H4"}]})", "tune.voices[0].notes: 'H4' at step 2 is not a note"},
      {R"({"voices": [{"notes": ". - C4"}]})", "tune.voices[0].notes: '-' at step 2 holds no note"},
      {R"({"voices": [{"notes": "C4 D4"}, {"notes": "C4"}]})", "tune.voices[1].notes: 1 steps, but the first voice has 2"},
      {R"({"voices": [{"notes": ". ."}]})", "tune.voices[0].notes: plays no note"},
      {R"({"voices": [{"notes": "C4", "duration": 1}]})", "tune.voices[0].duration: a voice's notes give its durations"},
      {R"({"step": 0.1, "voices": [{"notes": "C4 D4", "envelope": {"release": 0.2}}]})",
       "tune.voices[0].envelope: attack, decay and release take 0.2 s, longer than the duration 0.1 s"},
      {R"({"voices": [{"notes": "C4", "waveform": "buzz"}]})", "tune.voices[0].waveform: unknown waveform 'buzz'"},
      {R"({"step": 31, "voices": [{"notes": "C4 -"}]})", "tune: lasts 62 s, above the limit of 60 s"},
      {R"({"tempo": 1, "voices": [{"notes": "C4"}]})", "tune.tempo: unknown member of a tune"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Made anew for each case, so a message left by an earlier one cannot satisfy the search
    // below.
    LoadErrors errors;
    SynthTune t;
    EXPECT_FALSE(SynthTune::FromJson(Json::parse(c.json), "tune", t, errors));
    // Looks for the text anywhere in the joined errors, so a case still passes if its tune reports
    // something else as well.
    EXPECT_NE(errors.Joined().find(c.fault), std::string::npos) << errors.Joined();
  }
}

// Uses the engine fixture for its save directory, which these tests fill with their own content
// before pointing the engine at it.
class TuneClip : public test::EngineTest {};

TEST_F(TuneClip, ASoundFileWithVoicesLoadsAsATuneClip) {
  std::filesystem::create_directories(saveDir + "/sounds");
  // The unnamed stream closes at the end of the statement, so the file is complete before anything
  // loads it.
  std::ofstream(saveDir + "/sounds/Song.synth.json") << R"({"step": 0.5, "voices": [{"notes": "C4 E4 G4 -"}]})";
  Application::SetContentDirectory(saveDir);
  std::string error;
  // The bare name stands for sounds/Song.synth.json under the content directory.
  AudioClip* clip = Assets::Load<AudioClip>("Song", &error);
  ASSERT_NE(clip, nullptr) << error;
  // Four steps of 0.5 s. The held last step counts like a struck one.
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TuneClip, TheDataCheckReadsEverySoundFileThoseNoSceneNamesToo) {
  std::filesystem::create_directories(saveDir + "/sounds");
  std::filesystem::create_directories(saveDir + "/scenes");
  std::ofstream(saveDir + "/build.json") << R"({"scenes": ["Level"]})";
  // The only scene holds no objects and so names no sound; the bad tune can be found only by
  // reading the sounds folder itself.
  std::ofstream(saveDir + "/scenes/Level.scene.json") << R"({"objects": []})";
  std::ofstream(saveDir + "/sounds/Good.synth.json") << R"({"step": 0.5, "voices": [{"notes": "C4 -"}]})";
  std::ofstream(saveDir + "/sounds/Bad.synth.json") << R"({"step": 0.5, "voices": [{"notes": "C4 Q9"}]})";
  Application::SetContentDirectory(saveDir);
  LoadErrors errors;
  // The one faulty tune gives the 1; the good tune and the empty scene add nothing.
  EXPECT_EQ(CheckAllData(errors), 1) << errors.Joined();
  // The file name leads the path of the fault, where a tune parsed directly has the name its
  // caller passed.
  EXPECT_NE(errors.Joined().find("Bad.synth.json.voices[0].notes: 'Q9' at step 2 is not a note"), std::string::npos)
      << errors.Joined();
}

}  // namespace
}  // namespace engine
