#pragma once
// Sound data: a WAV or OGG file of the content folder ("content/sounds/Tap.wav" is the asset
// "Tap"), or samples made in code. Files are decoded whole into the mixer's format when loaded,
// which suits effects and short music loops.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  AudioClip();
  ~AudioClip() override;

  // Seconds, sample frames, and the rate and channels the clip plays at.
  float length() const;
  int samples() const;
  int frequency() const;
  int channels() const;

  // A clip from interleaved samples in [-1, 1].
  static std::unique_ptr<AudioClip> Create(std::string name, const std::vector<float>& interleaved, int channels,
                                           int frequency);
  // A clip from a WAV or OGG file; null, with one log line, when it cannot be read.
  static std::unique_ptr<AudioClip> LoadFile(const std::string& path);

  // The mixer's chunk for this clip (a Mix_Chunk), made on first use for the open mixer;
  // null when no mixer is open or the data cannot be converted. Engine-internal.
  void* MixerChunk();

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace engine
