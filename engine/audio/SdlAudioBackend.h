#pragma once
// Voices on SDL2_mixer channels of the audio device. Each clip is handed to
// the mixer once per pitch it plays at: resampled when rendered into a
// chunk, and the chunk kept while its clip lives.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Object.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; null with `error` set when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;

  const char* Name() const override { return "sdl"; }
  bool Start(int voice, const VoiceStart& start) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void Advance(double realSeconds) override;

 private:
  SdlAudioBackend() = default;
  struct CachedChunk {
    std::vector<int16_t> pcm;  // the chunk's samples; the chunk points into them
    Mix_Chunk* chunk = nullptr;
    std::weak_ptr<Life> clipLife;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  int ChannelOf(int voice) const;

  std::map<std::pair<int, int>, CachedChunk> chunks_;  // (clip instance id, pitch in hundredths)
  std::array<int, kChannels> owner_{};                 // the voice each channel last started
};

}  // namespace engine
