#pragma once
// The mixer and the voices of one runtime. The mixer (SDL_mixer) is process-wide and opens on
// first use: on the sound card when there is one, otherwise on SDL's dummy driver, which plays
// into nothing (`isSilent`). Voices keep their own play time on the unscaled clock, so that
// whether a clip still plays does not depend on a sound card or on how fast frames really go;
// a voice that ends stops its mixer channel.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  void BeginFrame() override;

  // Opens the mixer if it is not open; false when not even a silent one could be opened, while
  // it is still opening in the background, or when no device is wanted.
  static bool OpenDevice();
  // Starts opening the mixer on a thread of its own, so that the sound system's probe (which
  // can sleep a tenth of a second) is not on the way to the first frame. Sounds played before
  // it is open begin when it is, in the frame after.
  static void OpenDeviceInBackground();
  // Off: no device is ever opened and nothing is said about one; clips are only timed (a run
  // nobody hears). On by default.
  static void SetDeviceWanted(bool wanted);
  static bool isDeviceOpen();
  static bool isSilent();
  static std::string driverName();
  // Closes the mixer; the next use opens it again.
  static void CloseDevice();
  // Bumped each time the mixer opens, so that clips know when to convert again.
  static int deviceGeneration();

  bool paused() const;
  void SetPaused(bool paused);
  float volume() const;
  void SetVolume(float volume);

  // Voices of sources.
  void Play(AudioSource& source, AudioClip& clip, bool loop, float volumeScale, bool oneShot);
  void Stop(const AudioSource& source);
  void SetSourcePaused(const AudioSource& source, bool paused);
  // The source's volume, mute or pause exemption changed.
  void Refresh(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  double TimeOf(const AudioSource& source) const;
  std::size_t voiceCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
