/*
 * Loads sounds by name and brings them into one format, interleaved 16-bit stereo at kFrequency,
 * from either a WAV file or a rendered synthesis description. Load picks the source by which file
 * exists, then goes through LoadWav or through RenderSoundFile and FromMono. Failures return null
 * with a message in `error`. Resampled works on a finished clip and leaves its samples untouched.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundSynth.h"
#include "engine/runtime/Application.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::FromMono(const std::vector<float>& mono) {
  auto clip = std::make_unique<AudioClip>();
  clip->samples.reserve(mono.size() * kChannels);
  for (float v : mono) {
    // Clamped first, since a value beyond the range would not fit 16 bits. 0.5 becomes 16384 and
    // -1 becomes -32767.
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    clip->samples.insert(clip->samples.end(), kChannels, s);
  }
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  SDL_AudioSpec wav;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
    error = path + ": not a WAV file SDL can read: " + SDL_GetError();
    return nullptr;
  }
  // One frame holds a sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
  // 44100 Hz last 1 s.
  const double frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8.0 * wav.channels;
  const double seconds = wav.freq > 0 && frameBytes > 0 ? length / frameBytes / wav.freq : 0;
  // Checked before converting, because the conversion buffer can be many times the size of the
  // data. SDL owns `data`, so each exit from here on has to free it.
  if (seconds > kMaxSeconds) {
    error = path + ": lasts " + std::to_string(static_cast<int64_t>(seconds)) + " s, above the limit of " +
            std::to_string(kMaxSeconds) + " s";
    SDL_FreeWAV(data);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, kChannels, kFrequency) < 0) {
    error = path + ": cannot convert its samples: " + SDL_GetError();
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for len_mult times the input. It must also
  // outlive `cvt`, which only points into it.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::copy(data, data + length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = path + ": cannot convert its samples: " + SDL_GetError();
    return nullptr;
  }
  // When no conversion is needed SDL_ConvertAudio is not called, and the input length stands.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  auto clip = std::make_unique<AudioClip>();
  // Rounds down to whole frames: 10 bytes are 5 samples, of which 4 are kept.
  clip->samples.resize(bytes / sizeof(int16_t) / kChannels * kChannels);
  std::copy_n(buffer.data(), clip->samples.size() * sizeof(int16_t), reinterpret_cast<Uint8*>(clip->samples.data()));
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& name, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = Application::ContentDirectory() + "/sounds/" + name;
  const std::string synthPath = base + ".synth.json", wavPath = base + ".wav";
  const bool hasSynth = fs::exists(synthPath), hasWav = fs::exists(wavPath);
  std::unique_ptr<AudioClip> clip;
  if (hasSynth && hasWav) {
    error = "sound '" + name + "': both " + synthPath + " and " + wavPath + " exist; keep one";
  } else if (hasSynth) {
    LoadErrors errors;
    std::vector<float> mono;
    if (RenderSoundFile(synthPath, kFrequency, &mono, errors)) {
      clip = FromMono(mono);
    } else {
      error = errors.Joined();
    }
  } else if (hasWav) {
    clip = LoadWav(wavPath, error);
  } else {
    error = "sound '" + name + "': no file " + synthPath + " or " + wavPath;
  }
  if (clip) clip->assetName = name;
  return clip;
}

std::vector<int16_t> AudioClip::Resampled(float pitch) const {
  const int64_t n = frames();
  if (pitch == 1 || n == 0) return samples;
  // `pitch` must be above 0, as it divides the frame count. At least one frame comes out, however
  // high the pitch.
  const auto outFrames = std::max<int64_t>(1, static_cast<int64_t>(std::floor(static_cast<double>(n) / pitch)));
  std::vector<int16_t> out(static_cast<size_t>(outFrames * kChannels));
  for (int64_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * pitch;
    const auto a = std::min<int64_t>(static_cast<int64_t>(at), n - 1);
    // The last frame has no successor and is blended with itself. With 4 frames at pitch 0.5,
    // output frame 3 reads position 1.5, halfway between frames 1 and 2, while frame 7 reads 3.5
    // and repeats frame 3.
    const int64_t b = std::min<int64_t>(a + 1, n - 1);
    const double w = at - static_cast<double>(a);
    for (int c = 0; c < kChannels; ++c) {
      const double v = samples[static_cast<size_t>(a * kChannels + c)] * (1 - w) +
                       samples[static_cast<size_t>(b * kChannels + c)] * w;
      out[static_cast<size_t>(i * kChannels + c)] = static_cast<int16_t>(std::lround(v));
    }
  }
  return out;
}

}  // namespace engine
