/*
 * Loads sounds by name and checks the samples that result, whether they are synthesized from a
 * JSON description or read from a WAV file. Both routes end in 16-bit stereo at the mixer's rate,
 * with left and right samples alternating. The synth tests go below the clip and call SoundSynth
 * directly, to see the envelope and the float wave before conversion. Faults must come back as a
 * null clip or a false result with a message naming the file and member. The last test covers
 * resampling, which changes the playback speed.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundSynth.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class AudioClipTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetContentDirectory(FixturePath("audio"));
  }
  AudioClip* Load(const std::string& name, std::string* error = nullptr) { return Assets::Load<AudioClip>(name, error); }
  // Frame n lies at indexes 2n and 2n + 1, left before right.
  static int16_t Left(const AudioClip& c, int64_t frame) { return c.samples[static_cast<size_t>(frame * 2)]; }
  static int16_t Right(const AudioClip& c, int64_t frame) { return c.samples[static_cast<size_t>(frame * 2 + 1)]; }
};

TEST_F(AudioClipTest, SineDescriptionRendersItsWaveOnBothSides) {
  AudioClip* clip = Load("Tone");  // 441 Hz for 0.1 s: a period is 100 samples
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->assetName, "Tone");
  EXPECT_EQ(clip->frames(), 4410);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  // Quarter periods of the wave: zero, top, zero, bottom. Frame 4325 is 43 periods and 25 samples
  // in, so a top there shows that the phase has not drifted by the end.
  const std::pair<int64_t, int16_t> expected[] = {{0, 0}, {25, 32767}, {50, 0}, {75, -32767}, {4325, 32767}};
  for (auto [frame, value] : expected) {
    SCOPED_TRACE(frame);
    EXPECT_NEAR(Left(*clip, frame), value, 1);
    EXPECT_EQ(Left(*clip, frame), Right(*clip, frame));
  }
  EXPECT_EQ(Load("Tone"), clip) << "a clip loads once";
}

TEST_F(AudioClipTest, EnvelopeRisesDecaysHoldsAndReleases) {
  LoadErrors errors;
  SoundSynth zap;
  ASSERT_TRUE(SoundSynth::LoadFile(FixturePath("audio/sounds/Zap.synth.json"), zap, errors)) << errors.Joined();
  // attack 0.01, decay 0.09 to sustain 0.5, release over the last 0.1 of 0.3 s
  const std::pair<float, float> points[] = {{-0.1f, 0},  {0, 0},      {0.005f, 0.5f}, {0.01f, 1},  {0.055f, 0.75f},
                                            {0.1f, 0.5f}, {0.2f, 0.5f}, {0.25f, 0.25f}, {0.3f, 0}, {0.4f, 0}};
  // At 0.055 s half of the decay is over, so the level is midway between 1 and 0.5. At 0.25 s half
  // of the release is over, which leaves half of 0.5. Before the start and after the end the level
  // is 0.
  for (auto [t, level] : points) EXPECT_NEAR(zap.EnvelopeAt(t), level, 1e-4f) << "t=" << t;
}

TEST_F(AudioClipTest, SquareSweepKeepsItsDutyFallsInPitchAndRepeatsWithItsSeed) {
  LoadErrors errors;
  SoundSynth zap;
  ASSERT_TRUE(SoundSynth::LoadFile(FixturePath("audio/sounds/Zap.synth.json"), zap, errors)) << errors.Joined();
  const std::vector<float> wave = zap.Render(AudioClip::kFrequency);
  // 0.3 s at 44100 samples a second.
  ASSERT_EQ(wave.size(), 13230u);
  // With noise at 0.2 the square's sign shows through: count rising edges in 30 ms windows.
  auto risingEdges = [&](float from) {
    int n = 0;
    const auto a = static_cast<size_t>(from * AudioClip::kFrequency);
    // 1323 samples are 30 ms. The loop starts one past the window's first sample because each step
    // looks back at the one before.
    for (size_t i = a + 1; i < a + 1323; ++i) n += wave[i - 1] <= 0 && wave[i] > 0;
    return n;
  };
  // The whole sweep falls by a factor of 4. The windows lie a little inside its ends, so a factor
  // of 3 is asked for.
  EXPECT_GT(risingEdges(0.01f), 3 * risingEdges(0.26f)) << "880 Hz falling to 220 Hz";
  // These samples run from 0.1 to 0.2 s, where the envelope holds steady. The share above zero is
  // then the share of each period that the square wave is high.
  const auto high = std::count_if(wave.begin() + 4410, wave.begin() + 8820, [](float v) { return v > 0; });
  EXPECT_NEAR(static_cast<double>(high) / 4410, 0.25, 0.03) << "duty 0.25";
  EXPECT_LE(*std::max_element(wave.begin(), wave.end()), 0.8f) << "volume 0.8 is the peak";

  // Rendering twice with one seed must give identical samples, so exact comparison is right here.
  // A different seed changes the noise and with it the wave.
  EXPECT_EQ(zap.Render(AudioClip::kFrequency), wave);
  zap.seed = 8;
  EXPECT_NE(zap.Render(AudioClip::kFrequency), wave);
}

TEST_F(AudioClipTest, FaultyDescriptionsNameTheFileAndTheMember) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // A duration has to be given, since leaving it out reads as 0 and is refused; the other cases
  // therefore carry a valid 0.1. Both ends of a frequency pair are checked. An envelope can fail
  // as a whole: 0.05 attack and 0.06 release are each in range but together exceed the 0.1 s
  // sound.
  const Case cases[] = {
      {R"({})", "sound.duration: 0 is out of range"},
      {R"({"duration": 11})", "sound.duration: 11 is out of range"},
      {R"({"duration": "long"})", "sound.duration: expected a number"},
      {R"({"duration": 0.1, "waveform": "buzz"})", "sound.waveform: unknown waveform 'buzz'"},
      {R"({"duration": 0.1, "frequency": [440]})", "sound.frequency: expected a number or a pair"},
      {R"({"duration": 0.1, "frequency": 30000})", "sound.frequency: 30000 is out of range"},
      {R"({"duration": 0.1, "frequency": [440, 0]})", "sound.frequency: 0 is out of range"},
      {R"({"duration": 0.1, "sweep": "log"})", "sound.sweep: unknown sweep 'log'"},
      {R"({"duration": 0.1, "duty": 1})", "sound.duty: 1 is out of range"},
      {R"({"duration": 0.1, "envelope": {"sustain": 2}})", "sound.envelope.sustain: 2 is out of range"},
      {R"({"duration": 0.1, "envelope": {"attack": -1}})", "sound.envelope.attack: -1 is out of range"},
      {R"({"duration": 0.1, "envelope": {"attack": 0.05, "release": 0.06}})", "sound.envelope: attack, decay and release take"},
      {R"({"duration": 0.1, "noise": 2})", "sound.noise: 2 is out of range"},
      {R"({"duration": 0.1, "volume": -0.5})", "sound.volume: -0.5 is out of range"},
      {R"({"duration": 0.1, "seed": -1})", "sound.seed: -1 is out of range"},
      {R"([1, 2])", "sound: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LoadErrors errors;
    SoundSynth s;
    // The second argument is the prefix of the messages, which is why the expected faults start
    // with "sound".
    EXPECT_FALSE(SoundSynth::FromJson(Json::parse(c.json), "sound", s, errors));
    EXPECT_NE(errors.Joined().find(c.fault), std::string::npos) << errors.Joined();
  }
}

TEST_F(AudioClipTest, MissingUnreadableAndAmbiguousSoundsAreErrorsNamingTheFile) {
  const std::string dir = FixturePath("audio/sounds/");
  struct Case {
    const char* name;
    std::vector<std::string> fragments;
  };
  // A missing sound names both paths that were tried. When both files exist the load fails instead
  // of preferring one. The Unknown file has two unknown fields, one of them nested, and both must
  // be reported in one go.
  const Case cases[] = {
      {"Missing", {"sound 'Missing': no file", dir + "Missing.synth.json", dir + "Missing.wav"}},
      {"Twice", {"both " + dir + "Twice.synth.json and " + dir + "Twice.wav exist"}},
      {"Broken", {dir + "Broken.wav: not a WAV file"}},
      {"Unknown", {dir + "Unknown.synth.json.pitchh: unknown field", dir + "Unknown.synth.json.envelope.hold: unknown field"}},
      {"Syntax", {dir + "Syntax.synth.json: bad JSON", "line 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(Load(c.name, &error), nullptr);
    for (const std::string& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << error;
  }
}

TEST_F(AudioClipTest, WavFilesBecomeStereoAtTheMixerRate) {
  AudioClip* steps = Load("Steps16");  // 16-bit mono at 44100 Hz: only the channels change
  ASSERT_NE(steps, nullptr);
  // Each of the six mono samples appears twice, once for each side. The two extremes of the 16-bit
  // range are included to show that they neither wrap nor get cut.
  const std::vector<int16_t> expected = {0, 0, 1000, 1000, -1000, -1000, 32767, 32767, -32768, -32768, 5, 5};
  ASSERT_EQ(steps->samples.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(steps->samples[i], expected[i], 1) << i;  // SDL converts through floats

  std::string error;
  AudioClip* low = Load("Low8", &error);  // 8-bit mono at 22050 Hz, 0.1 s of a square wave
  ASSERT_NE(low, nullptr) << error;
  // The rate doubles here, so the length is allowed to differ by a few frames from the exact 0.1
  // s.
  EXPECT_NEAR(low->length(), 0.1f, 0.002f);
  const auto [lo, hi] = std::minmax_element(low->samples.begin(), low->samples.end());
  // Raw 8-bit values could not reach these limits, so passing them shows that the samples were
  // widened to the 16-bit range.
  EXPECT_LT(*lo, -8000);
  EXPECT_GT(*hi, 8000);
}

// A 70 kB WAV of 8-bit mono at 100 Hz lasts 700 s: 123 MB once converted to the mixer's format.
TEST_F(AudioClipTest, AWavLongerThanTheLimitIsRefusedBeforeConverting) {
  // 700 s at 100 samples a second are 70000 samples, one byte each, which is 100 s over the limit.
  const uint32_t rate = 100, samples = (AudioClip::kMaxSeconds + 100) * rate;
  std::filesystem::create_directories(saveDir + "/sounds");
  std::ofstream out(saveDir + "/sounds/Drone.wav", std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 36 bytes of remaining header and then the samples.
  u32(36 + samples);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate);  // bytes per second
  u16(1);     // bytes per frame
  u16(8);     // bits per sample
  out.write("data", 4);
  u32(samples);
  // Unsigned 8-bit audio has its middle at 0x80, so this is silence.
  out << std::string(samples, '\x80');
  // Closing flushes the buffered data, so the loader sees the complete file.
  out.close();
  // Sounds are looked up under the content directory, which now points at the folder the file was
  // written to.
  Application::SetContentDirectory(saveDir);
  std::string error;
  EXPECT_EQ(Load("Drone", &error), nullptr);
  EXPECT_NE(error.find("sounds/Drone.wav: lasts 700 s, above the limit of 600 s"), std::string::npos) << error;
}

TEST_F(AudioClipTest, ResamplingPlaysFasterOrSlowerByInterpolation) {
  AudioClip clip;
  // The right side is the negated left, so a mix-up of the two would show as a wrong sign.
  for (int16_t v : {0, 1000, -1000, 3000}) {
    clip.samples.push_back(v);
    clip.samples.push_back(static_cast<int16_t>(-v));
  }
  auto left = [](const std::vector<int16_t>& s) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < s.size(); i += 2) out.push_back(s[i]);
    return out;
  };
  EXPECT_EQ(left(clip.Resampled(1)), (std::vector<int16_t>{0, 1000, -1000, 3000}));
  // At speed 2 the read position moves two frames at a time, giving frames 0 and 2.
  EXPECT_EQ(left(clip.Resampled(2)), (std::vector<int16_t>{0, -1000}));
  // At half speed the positions are 0, 0.5, 1 and so on, and the odd results are midpoints: 500
  // lies between 0 and 1000. The last position, 3.5, has no frame after it and repeats 3000.
  EXPECT_EQ(left(clip.Resampled(0.5f)), (std::vector<int16_t>{0, 500, 1000, 0, -1000, 1000, 3000, 3000}));
  const auto slow = clip.Resampled(0.5f);
  // Index 3 is the right sample of the second frame, halfway between 0 and -1000.
  EXPECT_EQ(slow[3], -500) << "each side is resampled on its own";
}

}  // namespace
}  // namespace engine
