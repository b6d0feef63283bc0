#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/DataCheck.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// Whether this machine has anything that could play sound: a sound card, a
// sound server, or a driver the user asked SDL for. Without one, opening the
// device only makes the sound library print its complaints to stderr.
bool SoundOutputMayExist() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  if (fs::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    if (fs::exists(fs::path(run) / "pulse" / "native", ec) || fs::exists(fs::path(run) / "pipewire-0", ec))
      return true;
  }
  return false;
}

}  // namespace

void AudioSystem::OnDraw() { mixer_.Update(Time::unscaledDeltaTime); }

void RegisterAudioTypes() {
  TypeRegistry::Instance().Register<AudioSource>("AudioSource");
  Assets::RegisterLoader<AudioClip>([](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
    return AudioClip::Load(name, error);
  });
  // Every sound description of data/sounds reads, those no scene names yet too (a scene's music, say).
  RegisterDataCheck("sounds", [](LoadErrors& errors) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Application::ContentDirectory() + "/sounds", ec)) {
      const std::string file = e.path().filename().string();
      if (file.ends_with(".synth.json")) RenderSoundFile(e.path().string(), AudioClip::kFrequency, nullptr, errors);
    }
  });
}

void InstallAudioSystems(const RunOptions& options) {
  std::unique_ptr<AudioBackend> backend;
  if (options.video != VideoMode::Headless) {
    std::string error;
    if (!SoundOutputMayExist()) {
      Log::Info("audio: no sound card or sound server on this machine; playing without sound");
    } else if (!(backend = SdlAudioBackend::Open(error))) {
      Log::Info("audio: no audio device ({}); playing without sound", error);
    }
  }
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  Engine::Get().AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
