// The SDL2_mixer backend on SDL's dummy audio driver, and the choice of
// backend at install.
#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class AudioBackendTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One second of sound at a constant level, long enough to be still playing when the tests ask.
    clip = AudioClip::FromMono(std::vector<float>(44100, 0.25f));
    clip->assetName = "Hum";
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise decide the driver for later
    // tests.
    unsetenv("SDL_AUDIODRIVER");
    EngineTest::TearDown();
  }
  // The backend an install with `video` chose.
  std::string InstalledBackend(VideoMode video) {
    // Systems from an earlier install are dropped first, so the name read below belongs to this
    // one.
    Engine::Get().Reset();
    RunOptions o;
    o.video = video;
    InstallAudioSystems(o);
    return Engine::Get().GetSystem<AudioSystem>()->mixer().backend().Name();
  }
  std::unique_ptr<AudioClip> clip;
};

TEST_F(AudioBackendTest, SdlBackendPlaysStopsAndRunsOutOfChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_STREQ(backend->Name(), "sdl");
  ASSERT_TRUE(backend->Start(1, {clip.get(), 0.5f, 1, true, "a"}));
  ASSERT_TRUE(backend->Start(2, {clip.get(), 1, 2, true, "b"}));  // another pitch: another chunk
  EXPECT_TRUE(backend->IsPlaying(1));
  EXPECT_TRUE(backend->IsPlaying(2));
  backend->SetVolume(1, 0.25f);
  backend->Stop(1);
  EXPECT_FALSE(backend->IsPlaying(1));
  EXPECT_TRUE(backend->IsPlaying(2));
  EXPECT_FALSE(backend->IsPlaying(99));
  // Voice 1 has stopped and voice 2 holds one channel. The loop starts kChannels - 1 more, which
  // fills them exactly.
  for (int v = 3; v <= AudioBackend::kChannels + 1; ++v) ASSERT_TRUE(backend->Start(v, {clip.get(), 1, 1, true, "c"}));
  EXPECT_FALSE(backend->Start(100, {clip.get(), 1, 1, true, "d"})) << "every channel is busy";
  backend->Stop(2);
  EXPECT_TRUE(backend->Start(101, {clip.get(), 1, 1, true, "e"}));
  EXPECT_TRUE(backend->IsPlaying(101));
  // Voice 101 can only have taken the channel that voice 2 gave up. Asking for 2 must compare the
  // voice and not just find the channel busy.
  EXPECT_FALSE(backend->IsPlaying(2)) << "a channel's new voice is not its old one";
  clip.reset();  // the clip goes away while its chunks still play
  backend->Advance(0.1);
  EXPECT_TRUE(backend->IsPlaying(101));
}

TEST_F(AudioBackendTest, HeadlessRunsAreSilentAndOtherRunsFallBackWhenNoDeviceOpens) {
  // With a driver that opens, the null backend of the headless run is a choice and not a fallback.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(InstalledBackend(VideoMode::Headless), "null");
  EXPECT_EQ(InstalledBackend(VideoMode::Offscreen), "sdl");
  Engine::Get().Reset();  // closes the device
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_EQ(InstalledBackend(VideoMode::Window), "null");
  EXPECT_TRUE(log.Contains("audio: no audio device ("));
  // Running without a device is a normal outcome: it is told in one info line and does not count
  // as an error.
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
