#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

void AudioSystem::OnDraw() { mixer_.Update(Time::unscaledDeltaTime); }

void RegisterAudioTypes() {
  TypeRegistry::Instance().Register<AudioSource>("AudioSource");
  Assets::RegisterLoader<AudioClip>([](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
    return AudioClip::Load(name, error);
  });
}

void InstallAudioSystems(const RunOptions& options) {
  std::unique_ptr<AudioBackend> backend;
  if (options.video != VideoMode::Headless) {
    std::string error;
    backend = SdlAudioBackend::Open(error);
    if (!backend) Log::Info("audio: no audio device ({}); playing without sound", error);
  }
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  Engine::Get().AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
