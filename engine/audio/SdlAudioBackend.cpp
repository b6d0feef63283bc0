/*
 * Plays voices through SDL_mixer and maps them to channels. Start takes a chunk from ChunkFor,
 * lets SDL_mixer pick a free channel and notes the voice in owner_, which SetVolume, Stop and
 * IsPlaying search through ChannelOf. Entries outlive sounds that end on their own, so IsPlaying
 * also asks the channel. Advance does not move time, since the device does; it frees chunks whose
 * clips are gone.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The clips' own format, so chunks go to the device as they are.
  if (Mix_OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
  backend->owner_.fill(-1);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Channels read from the chunks, so they fall silent before the chunks are freed.
  Mix_HaltChannel(-1);
  for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
  // Pitches are cached to the hundredth: 1.234 gives key 123 and is resampled at 1.23, so
  // near-equal pitches share a chunk.
  const int hundredths = static_cast<int>(std::lround(pitch * 100));
  auto key = std::make_pair(clip.GetInstanceID(), hundredths);
  auto it = chunks_.find(key);
  if (it != chunks_.end() && !it->second.clipLife.expired()) return it->second.chunk;
  if (it != chunks_.end()) {
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  CachedChunk cached;
  cached.pcm = clip.Resampled(static_cast<float>(hundredths) / 100.0f);
  if (cached.pcm.empty()) return nullptr;
  cached.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(cached.pcm.data()),
                                   static_cast<Uint32>(cached.pcm.size() * sizeof(int16_t)));
  if (!cached.chunk) return nullptr;
  cached.clipLife = clip.life();
  // Moving the vector keeps its buffer in place, so the chunk's pointer into pcm stays valid in
  // the map.
  return chunks_.emplace(key, std::move(cached)).first->second.chunk;
}

bool SdlAudioBackend::Start(int voice, const VoiceStart& start) {
  Mix_Chunk* chunk = ChunkFor(*start.clip, start.pitch);
  if (!chunk) return true;  // an empty clip: nothing to hear, nothing to wait for
  // The first -1 asks for any free channel, and the call returns -1 when there is none; the mixer
  // then makes room and retries.
  const int channel = Mix_PlayChannel(-1, chunk, start.loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return false;
  owner_[static_cast<size_t>(channel)] = voice;
  Mix_Volume(channel, static_cast<int>(std::lround(start.volume * MIX_MAX_VOLUME)));
  return true;
}

int SdlAudioBackend::ChannelOf(int voice) const {
  for (int c = 0; c < kChannels; ++c)
    if (owner_[static_cast<size_t>(c)] == voice) return c;
  return -1;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Stop(int voice) {
  if (int c = ChannelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    owner_[static_cast<size_t>(c)] = -1;
  }
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  const int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c);
}

void SdlAudioBackend::Advance(double) {
  // Chunks of clips that are gone, once no channel plays them.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // A chunk may still sound after its clip is gone: AudioMixer::Update calls Advance before it
    // stops such voices, so the chunk goes on a later call.
    bool playing = false;
    for (int c = 0; c < kChannels && !playing; ++c) playing = Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk;
    if (it->second.clipLife.expired() && !playing) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
