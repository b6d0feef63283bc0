#pragma once
// The sound of the frame: owns the mixer and its backend (the audio device
// through SDL2_mixer, or the null backend) and brings the voices up to date
// at the end of every frame, in real time, so sounds go on while the game's
// time stands still.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : mixer_(std::move(backend)) {}
  void OnDraw() override;
  AudioMixer& mixer() { return mixer_; }

 private:
  AudioMixer mixer_;
};

void RegisterAudioTypes();
// Headless runs use the null backend; the others open the audio device and
// fall back to the null backend, with an info line, when there is none.
void InstallAudioSystems(const RunOptions& options);

}  // namespace engine
