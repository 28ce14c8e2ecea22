/*
 * Keeps a sound as a file path or as 16-bit samples made in code, plus a mixer chunk derived from
 * either. Length, frames, rate and channels are set when the clip is created or loaded and not
 * measured again, so a clip can be timed with no mixer open. The chunk belongs to one opening of
 * the mixer: MixerChunk compares its generation with AudioSystem's and, after a reopen, builds it
 * again from the samples or the file. Loaders for .wav and .ogg are registered during static
 * initialization.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

struct AudioClip::Data {
  std::string path;                 // file clips: reloaded when the mixer reopens
  std::vector<std::int16_t> pcm;    // clips made in code
  int pcmChannels = 0;
  int pcmFrequency = 0;
  Mix_Chunk* chunk = nullptr;
  // The mixer opening the chunk was converted for; -1 matches none, since AudioSystem counts up
  // from 0.
  int generation = -1;
  float length = 0.0f;
  int frames = 0;
  int frequency = 0;
  int channels = 0;

  ~Data() { Free(); }
  void Free() {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
};

namespace {

// Writes the lowest byte first whatever the host's byte order: 0x1234 in 2 bytes comes out as 34
// 12 (hex).
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV image, which the mixer converts to its own format.
std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& pcm, int channels, int frequency) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes, hence 36 of the 44 header bytes
  // plus the samples.
  PutLE(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, static_cast<std::uint32_t>(channels), 2);
  PutLE(out, static_cast<std::uint32_t>(frequency), 4);
  PutLE(out, static_cast<std::uint32_t>(frequency * channels * 2), 4);
  PutLE(out, static_cast<std::uint32_t>(channels * 2), 2);
  PutLE(out, 16, 2);
  tag("data");
  PutLE(out, dataBytes, 4);
  for (std::int16_t s : pcm) PutLE(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

// Frames and seconds of a chunk in the open mixer's format.
void Measure(const Mix_Chunk& chunk, int& frames, float& length, int& frequency, int& channels) {
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return;
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  // With 16-bit stereo a frame is 4 bytes, so a chunk of 176400 bytes has 44100 frames, one second
  // at 44100 Hz.
  frames = bytesPerFrame > 0 ? static_cast<int>(chunk.alen / static_cast<Uint32>(bytesPerFrame)) : 0;
  length = static_cast<float>(static_cast<double>(frames) / frequency);
}

}  // namespace

AudioClip::AudioClip() : data_(std::make_unique<Data>()) {}
AudioClip::~AudioClip() = default;

float AudioClip::length() const { return data_->length; }
int AudioClip::samples() const { return data_->frames; }
int AudioClip::frequency() const { return data_->frequency; }
int AudioClip::channels() const { return data_->channels; }

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& interleaved, int channels,
                                             int frequency) {
  if (channels < 1 || channels > 8 || frequency <= 0) {
    Log::Error("audio: clip '" + name + "' needs 1 to 8 channels and a positive rate");
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(std::move(name));
  Data& d = *clip->data_;
  // Only whole frames are kept: 5 samples in stereo give 2 frames, and the fifth sample is
  // dropped.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  d.pcm.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < d.pcm.size(); ++i)
    d.pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
  d.pcmChannels = d.channels = channels;
  d.pcmFrequency = d.frequency = frequency;
  d.frames = static_cast<int>(frames);
  d.length = static_cast<float>(static_cast<double>(frames) / frequency);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  auto clip = std::make_unique<AudioClip>();
  Data& d = *clip->data_;
  d.path = path;
  if (AudioSystem::OpenDevice()) {
    d.chunk = Mix_LoadWAV(path.c_str());
    if (!d.chunk) {
      Log::Error("audio: cannot read " + path + ": " + Mix_GetError());
      return nullptr;
    }
    d.generation = AudioSystem::deviceGeneration();
    Measure(*d.chunk, d.frames, d.length, d.frequency, d.channels);
    return clip;
  }
  // Without any mixer only the length matters, and a WAV header tells it.
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  // SDL reads only WAV here, so an OGG file gives null. Frames are counted at the file's own rate,
  // while the mixer path counts them after conversion: one second at 22050 Hz is 22050 frames
  // here, but 44100 in a 44100 Hz mixer.
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
    Log::Error("audio: cannot read " + path + " without a mixer: " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  d.frequency = spec.freq;
  d.channels = spec.channels;
  d.frames = bytesPerFrame > 0 ? static_cast<int>(bytes / static_cast<Uint32>(bytesPerFrame)) : 0;
  d.length = spec.freq > 0 ? static_cast<float>(static_cast<double>(d.frames) / spec.freq) : 0.0f;
  return clip;
}

// The clip keeps ownership of the chunk. The pointer holds until a call after a mixer reopen
// replaces it or the clip is destroyed, so callers fetch it anew for each start.
void* AudioClip::MixerChunk() {
  Data& d = *data_;
  if (!AudioSystem::isDeviceOpen()) return nullptr;
  // After a failed conversion the chunk is null, so this test fails and the next call tries again.
  if (d.chunk && d.generation == AudioSystem::deviceGeneration()) return d.chunk;
  d.Free();
  d.generation = AudioSystem::deviceGeneration();
  if (!d.pcm.empty()) {
    auto image = WavImage(d.pcm, d.pcmChannels, d.pcmFrequency);
    // The mixer decodes the whole image during this call and closes the reader (the final 1), so
    // the local buffer may go away afterwards.
    d.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1);
  } else if (!d.path.empty()) {
    d.chunk = Mix_LoadWAV(d.path.c_str());
  }
  if (!d.chunk && (!d.pcm.empty() || !d.path.empty()))
    Log::Warning("audio: clip '" + name() + "' cannot be mixed: " + Mix_GetError());
  return d.chunk;
}

}  // namespace engine

namespace {
[[maybe_unused]] const bool audioLoadersRegistered = [] {
  auto load = [](const std::string& path) -> std::unique_ptr<engine::Object> { return engine::AudioClip::LoadFile(path); };
  engine::Assets::RegisterLoader(".wav", load);
  engine::Assets::RegisterLoader(".ogg", load);
  return true;
}();
}  // namespace
