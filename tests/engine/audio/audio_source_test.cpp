/*
 * Checks an audio source from the outside: a test loads a one-object scene from JSON, drives the
 * source and reads the calls recorded by the null backend of the current mixer. Starts and stops
 * are judged right after the call that causes them, while volume and pitch changes need a frame
 * step before they show. The record only grows until it is cleared, so several tests clear it
 * after their setup and then count indexes from the action under test.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using Kind = AudioCall::Kind;

class AudioSourceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before any scene loads, because the tests name their clips only as "Tone" and "Zap" and
    // those are looked up in this directory.
    Application::SetContentDirectory(FixturePath("audio"));
    ASSERT_NE(AudioMixer::Current(), nullptr);
    // The cast gives null when the mixer runs on another backend; the fatal check below then keeps
    // the test body from using the pointer.
    null = dynamic_cast<NullAudioBackend*>(&AudioMixer::Current()->backend());
    ASSERT_NE(null, nullptr) << "headless runs use the null backend";
  }
  // One object "Speaker" with a source of `fields` (JSON members).
  AudioSource* Speaker(const std::string& fields, bool active = true) {
    // The comma is added only when there are fields, so an empty string still gives valid JSON
    // with a source that has just its type.
    std::string json = R"({"objects": [{"id": 1, "name": "Speaker", "active": )" + std::string(active ? "true" : "false") +
                       R"(, "components": [{"type": "AudioSource")" + (fields.empty() ? "" : ", " + fields) + "}]}]}";
    // A scene that does not load gives null. The inactive case relies on this search also
    // returning a source whose object is inactive.
    return LoadSceneJson(json) ? FindObjectOfType<AudioSource>(true) : nullptr;
  }
  std::vector<Kind> Kinds() const {
    std::vector<Kind> k;
    for (auto& c : null->calls()) k.push_back(c.kind);
    return k;
  }
  AudioClip* Clip(const std::string& name) { return Assets::Load<AudioClip>(name); }
  NullAudioBackend* null = nullptr;
};

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheClipWithTheSourceSettings) {
  ASSERT_NE(Speaker(R"("clip": "Tone", "volume": 0.5, "pitch": 1.5, "loop": true)"), nullptr);
  // A fatal check, since the next line takes a reference to the first call.
  ASSERT_EQ(null->calls().size(), 1u);
  const AudioCall& c = null->calls()[0];
  EXPECT_EQ(c.kind, Kind::Start);
  EXPECT_EQ(c.clip, "Tone");
  EXPECT_EQ(c.source, "Speaker");
  EXPECT_FLOAT_EQ(c.volume, 0.5f);
  EXPECT_FLOAT_EQ(c.pitch, 1.5f);
  EXPECT_TRUE(c.loop);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutPlayOnAwakeOrWhileInactive) {
  AudioSource* quiet = Speaker(R"("clip": "Tone", "playOnAwake": false)");
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->isPlaying());
  AudioSource* hidden = Speaker(R"("clip": "Tone")", false);
  ASSERT_NE(hidden, nullptr);
  {
    LogCapture log;
    hidden->Play();
    EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': Play while disabled or inactive plays nothing"));
  }
  EXPECT_TRUE(null->calls().empty());
  // The refused Play left nothing queued; the single start counted below comes from play-on-awake,
  // once the object turns active.
  hidden->gameObject()->SetActive(true);
  EXPECT_EQ(null->Starts().size(), 1u) << "becoming active plays it";
}

TEST_F(AudioSourceTest, PlayStartsOverWhileOneShotsOverlap) {
  AudioSource* s = Speaker(R"("clip": "Tone", "playOnAwake": false, "volume": 0.5)");
  ASSERT_NE(s, nullptr);
  s->Play();
  s->PlayOneShot(Clip("Zap"), 0.5f);
  s->PlayOneShot(Clip("Zap"));
  s->Play();
  // Four plays give five calls: Play, two one-shots, then a stop and a start from the second Play.
  // The one-shots are neither stopped nor do they stop the clip.
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Start, Kind::Start, Kind::Start, Kind::Stop, Kind::Start}));
  const auto& calls = null->calls();
  EXPECT_EQ(calls[3].voice, calls[0].voice) << "the second Play stops the first";
  EXPECT_EQ(calls[1].clip, "Zap");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.25f) << "the one-shot scale times the source volume";
  // Without a scale the one-shot sounds at the source volume, 0.5 times 1.
  EXPECT_FLOAT_EQ(calls[2].volume, 0.5f);
  EXPECT_FALSE(calls[1].loop);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VoicesEndAfterTheirLengthOverPitchInRealTime) {
  // 0.1 s at pitch 2 lasts 0.05 s, which falls between the checks at two steps (0.033 s) and four
  // steps (0.067 s).
  AudioSource* s = Speaker(R"("clip": "Tone", "playOnAwake": false, "pitch": 2)");  // 0.1 s at twice the speed
  ASSERT_NE(s, nullptr);
  Time::timeScale = 0;  // a paused game still hears its sounds end
  s->Play();
  Step(2);  // 0.033 s
  EXPECT_TRUE(s->isPlaying());
  Step(2);  // 0.067 s
  EXPECT_FALSE(s->isPlaying());

  s->pitch = 1;
  s->loop = true;
  s->Play();
  // At pitch 1 the clip lasts 0.1 s, so after a whole second only looping can explain that it
  // still plays.
  StepSeconds(1);
  EXPECT_TRUE(s->isPlaying()) << "a loop goes on";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsEveryVoiceOfTheSourceOnly) {
  AudioSource* s = Speaker(R"("clip": "Tone", "loop": true)");
  ASSERT_NE(s, nullptr);
  s->PlayOneShot(Clip("Zap"));
  GameObject* other = GameObject::Create("Other");
  auto* o = other->AddComponent<AudioSource>();
  o->PlayOneShot(Clip("Zap"));
  // Drops the three starts, leaving only what Stop causes: one stop for the loop and one for the
  // one-shot.
  null->ClearCalls();
  s->Stop();
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Stop, Kind::Stop}));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(o->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachSoundingVoicesAtTheEndOfTheFrame) {
  AudioSource* s = Speaker(R"("clip": "Tone", "loop": true, "volume": 0.8)");
  ASSERT_NE(s, nullptr);
  s->PlayOneShot(Clip("Zap"), 0.5f);
  null->ClearCalls();
  Step();
  EXPECT_TRUE(null->calls().empty()) << "nothing changed";
  s->volume = 0.5f;
  Step();
  // One call for each sounding voice, the loop first: 0.5 for it, and 0.5 times the one-shot's
  // scale of 0.5, so 0.25, for the other.
  ASSERT_EQ(null->calls().size(), 2u);
  EXPECT_EQ(null->calls()[0].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(null->calls()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(null->calls()[1].volume, 0.25f);
  s->mute = true;
  Step();
  // The record is not cleared between steps. Each change adds two calls, so indexes 2 and 3 belong
  // to the mute and 4 and 5 to the volume of 3.
  EXPECT_FLOAT_EQ(null->calls()[2].volume, 0);
  EXPECT_TRUE(s->isPlaying()) << "muted voices go on";
  s->mute = false;
  s->volume = 3;
  Step();
  EXPECT_FLOAT_EQ(null->calls()[4].volume, 1) << "volume is at most 1";
}

TEST_F(AudioSourceTest, ALoopFollowsPitchChangesOtherVoicesKeepTheirPitch) {
  AudioSource* s = Speaker(R"("clip": "Tone", "loop": true)");
  ASSERT_NE(s, nullptr);
  s->PlayOneShot(Clip("Zap"));
  null->ClearCalls();
  s->pitch = 1.25f;
  Step();
  // A new pitch reaches the loop by ending its voice and starting another. The one-shot gets no
  // call at all.
  ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Stop, Kind::Start}));
  EXPECT_EQ(null->calls()[1].clip, "Tone");
  EXPECT_FLOAT_EQ(null->calls()[1].pitch, 1.25f);
  EXPECT_TRUE(null->calls()[1].loop);
  s->pitch = 50;
  Step();
  // Index 3 is the start in the second stop and start pair; 50 is cut to the highest pitch.
  EXPECT_FLOAT_EQ(null->calls()[3].pitch, AudioSource::kMaxPitch);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
  AudioSource* s = Speaker(R"("clip": "Tone", "loop": true)");
  ASSERT_NE(s, nullptr);
  s->SetEnabled(false);
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Start, Kind::Stop}));
  // Enabling plays the clip again, which makes the second of the two starts counted at the end.
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  Destroy(s->gameObject());
  // The stop is looked for only after a frame has passed, so that the destruction has taken
  // effect.
  Step();
  EXPECT_EQ(Kinds().back(), Kind::Stop);
  EXPECT_EQ(null->Starts().size(), 2u);
}

TEST_F(AudioSourceTest, WhenEveryChannelIsBusyTheOldestOneShotMakesWay) {
  AudioSource* s = Speaker(R"("clip": "Tone", "loop": true)");
  ASSERT_NE(s, nullptr);
  AudioClip* zap = Clip("Zap");
  // Counts from 1 because the loop already holds one channel; the shots fill the rest exactly.
  for (int i = 1; i < AudioBackend::kChannels; ++i) s->PlayOneShot(zap);
  // Call 0 is the loop and call 1 the oldest one-shot. Its voice must be read before the record is
  // cleared.
  const int firstShot = null->calls()[1].voice;
  null->ClearCalls();
  s->PlayOneShot(zap);
  ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Stop, Kind::Start}));
  EXPECT_EQ(null->calls()[0].voice, firstShot) << "the loop keeps playing";
  EXPECT_EQ(null->calls()[0].clip, "Zap");
}

TEST_F(AudioSourceTest, PlayingWithoutAClipWarnsAndPlaysNothing) {
  AudioSource* s = Speaker("");
  ASSERT_NE(s, nullptr);
  // Capturing starts after the load, so both warnings must come from the two calls below.
  LogCapture log;
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': Play without a clip"));
  EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': PlayOneShot without a clip"));
  EXPECT_TRUE(null->calls().empty());
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ASceneNamingAMissingSoundDoesNotLoad) {
  LogCapture log;
  EXPECT_EQ(Speaker(R"("clip": "Silence")"), nullptr);
  // On failure this shows the first captured line, guarding against an empty log.
  EXPECT_TRUE(log.Contains("sound 'Silence': no file")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  // The log must also name the member at fault, not just the sound.
  EXPECT_TRUE(log.Contains(".clip"));
}

}  // namespace
}  // namespace engine
