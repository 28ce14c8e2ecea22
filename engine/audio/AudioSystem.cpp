#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

struct Device {
  bool open = false;
  bool failed = false;  // nothing could be opened; not retried until CloseDevice
  bool silent = false;
  bool wanted = true;   // false: no device at all, clips only timed
  std::string driver;
  int generation = 0;
  std::vector<bool> used;
  bool warnedFull = false;
  // The opening on a thread of its own; the main thread takes its result once `opened` is set.
  std::thread opener;
  std::atomic<bool> opened{false};
  bool openerResult = false;

  ~Device() { Close(); }

  static bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
      // Balances the init above, so that the next attempt can choose its driver again, this time
      // under the dummy hint.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  }

  // Everything that touches SDL's audio or the mixer while opening; on the opener thread or
  // the main thread, never both at once.
  static bool OpenMixer() {
    bool ok = TryOpen();
    if (!ok) {
      // No sound card (a server, a test machine): the dummy driver mixes into nothing, so
      // clips still decode and the same code runs.
      const std::string why = SDL_GetError();
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      ok = TryOpen();
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      if (ok) Log::Info("audio: no sound device (" + why + "); mixing silently");
    }
    if (!ok) {
      Log::Warning(std::string("audio: no mixer (") + SDL_GetError() + "); sounds are timed but not heard");
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    return true;
  }

  void StartOpening() {
#ifdef __EMSCRIPTEN__
    return;  // a page without threads: the mixer opens on first use, as before
#endif
    if (open || failed || !wanted || opener.joinable()) return;
    opened.store(false);
    opener = std::thread([this] {
      openerResult = OpenMixer();
      opened.store(true, std::memory_order_release);
    });
  }

  bool opening() const { return opener.joinable(); }

  bool Open() {
    if (open) return true;
    if (failed || !wanted) return false;
    bool ok;
    if (opener.joinable()) {
      // Until the opener is done the game goes on unheard; voices begin once it is.
      if (!opened.load(std::memory_order_acquire)) return false;
      opener.join();
      ok = openerResult;
    } else {
      ok = OpenMixer();
    }
    if (!ok) {
      failed = true;
      return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    silent = driver == "dummy" || driver == "disk";
    used.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), false);
    warnedFull = false;
    open = true;
    ++generation;
    return true;
  }

  void Close() {
    if (opener.joinable()) {
      opener.join();
      open = openerResult;  // opened but never taken: closed below
    }
    failed = false;
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
    used.clear();
  }

  // Hands out the lowest free channel. When all are taken the pool doubles, 32, 64, 128, 256, and
  // the first new channel is used. Beyond that it returns -1, with one warning per opening.
  int Acquire() {
    for (std::size_t i = 0; i < used.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        return static_cast<int>(i);
      }
    if (used.size() < static_cast<std::size_t>(kMaxChannels)) {
      const std::size_t first = used.size();
      const int n = std::min<int>(kMaxChannels, static_cast<int>(std::max<std::size_t>(first * 2, kFirstChannels)));
      used.resize(static_cast<std::size_t>(Mix_AllocateChannels(n)), false);
      if (used.size() > first) {
        used[first] = true;
        return static_cast<int>(first);
      }
    }
    if (!warnedFull) {
      warnedFull = true;
      Log::Warning("audio: every mixer channel is in use; further sounds are timed but not heard");
    }
    return -1;
  }

  void Release(int channel) {
    if (channel >= 0 && channel < static_cast<int>(used.size())) used[static_cast<std::size_t>(channel)] = false;
  }
};

Device& D() {
  static Device d;
  return d;
}

}  // namespace

bool AudioSystem::OpenDevice() { return D().Open(); }
void AudioSystem::OpenDeviceInBackground() { D().StartOpening(); }
void AudioSystem::SetDeviceWanted(bool wanted) { D().wanted = wanted; }
bool AudioSystem::isDeviceOpen() { return D().open; }
bool AudioSystem::isSilent() { return !D().open || D().silent; }
std::string AudioSystem::driverName() { return D().open ? D().driver : std::string(); }
void AudioSystem::CloseDevice() { D().Close(); }
int AudioSystem::deviceGeneration() { return D().generation; }

struct AudioSystem::Impl {
  struct Voice {
    Ref<AudioSource> source;
    Ref<AudioClip> clip;
    int channel = -1;
    int generation = 0;
    double time = 0.0;
    double length = 0.0;
    float scale = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool sourcePaused = false;
    bool mixerPaused = false;
    bool started = false;
    bool ended = false;
  };
  std::vector<Voice> voices;
  int seenGeneration = 0;  // the mixer the voices were last given channels of
  bool paused = false;
  float volume = 1.0f;

  // After a reopen the same channel number may belong to another voice, so the generation has to
  // match too.
  static bool ChannelLive(const Voice& v) { return v.channel >= 0 && D().open && v.generation == D().generation; }

  // The source's own pause holds a voice in any case; ignoreListenerPause lifts only the global
  // one.
  bool Held(const Voice& v) const {
    const AudioSource* s = v.source.get();
    return v.sourcePaused || (paused && !(s && s->ignoreListenerPause()));
  }

  // Brings the mixer channel in line with the voice: volume, pause, and a start that was held
  // back while paused (a sound started under the global pause must not blip).
  void Sync(Voice& v) {
    const AudioSource* s = v.source.get();
    if (!s || !ChannelLive(v)) return;
    // Mute only brings the level to 0, so the voice keeps its channel and its time. Otherwise
    // source volume 0.8, scale 0.5 and global volume 0.5 give 0.2, and 0.2 * 128 = 25.6 is set as
    // 26.
    const float level = s->mute() ? 0.0f : std::clamp(s->volume() * v.scale * volume, 0.0f, 1.0f);
    Mix_Volume(v.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    // A held voice that has not started stays unstarted. BeginFrame holds its time as well, so
    // sound and clock later begin together.
    if (Held(v)) {
      if (v.started && !v.mixerPaused) {
        Mix_Pause(v.channel);
        v.mixerPaused = true;
      }
      return;
    }
    if (!v.started) {
      // Set before the attempt, so a failed start is not repeated; the voice gives its channel
      // back and runs on the clock alone.
      v.started = true;
      AudioClip* clip = v.clip.get();
      auto* chunk = clip ? static_cast<Mix_Chunk*>(clip->MixerChunk()) : nullptr;
      if (!chunk || Mix_PlayChannel(v.channel, chunk, v.loop ? -1 : 0) < 0) {
        if (chunk) Log::Warning(std::string("audio: cannot play '") + clip->name() + "': " + Mix_GetError());
        D().Release(v.channel);
        v.channel = -1;
      }
    } else if (v.mixerPaused) {
      Mix_Resume(v.channel);
      v.mixerPaused = false;
    }
  }

  void End(Voice& v) {
    if (v.ended) return;
    v.ended = true;
    // Halting a stale channel number could cut off a voice of the current opening.
    if (ChannelLive(v)) {
      Mix_HaltChannel(v.channel);
      D().Release(v.channel);
    }
    v.channel = -1;
  }

  void Compact() {
    std::erase_if(voices, [](const Voice& v) { return v.ended; });
  }

  // The callback may end voices but must not add or erase any, since the list is being walked.
  template <class F>
  void ForSource(const AudioSource& source, F&& f) {
    for (auto& v : voices)
      if (!v.ended && v.source.get() == &source) f(v);
  }
};

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}

// The device outlives this system, so its channels have to be halted and handed back.
AudioSystem::~AudioSystem() {
  for (auto& v : impl_->voices) impl_->End(v);
}

void AudioSystem::BeginFrame() {
  auto& voices = impl_->voices;
  // The mixer opened on its own thread since the last frame: the voices started before it
  // begin now.
  if (D().opening() && D().Open() && impl_->seenGeneration != D().generation) {
    impl_->seenGeneration = D().generation;
    for (auto& v : voices)
      if (!v.ended && !v.started && v.channel < 0) {
        v.channel = D().Acquire();
        v.generation = D().generation;
        impl_->Sync(v);
      }
  }
  if (voices.empty()) return;
  const double dt = Time::unscaledDeltaTime();
  for (auto& v : voices) {
    if (v.ended) continue;
    if (!v.source || !v.clip) {
      impl_->End(v);
      continue;
    }
    if (impl_->Held(v)) continue;
    v.time += dt;
    if (v.loop) {
      v.time = std::fmod(v.time, v.length);
    } else if (v.time >= v.length - 1e-6) {
      impl_->End(v);
    }
  }
  impl_->Compact();
}

bool AudioSystem::paused() const { return impl_->paused; }

void AudioSystem::SetPaused(bool paused) {
  if (impl_->paused == paused) return;
  impl_->paused = paused;
  for (auto& v : impl_->voices) impl_->Sync(v);
}

float AudioSystem::volume() const { return impl_->volume; }

void AudioSystem::SetVolume(float volume) {
  impl_->volume = std::clamp(volume, 0.0f, 1.0f);
  for (auto& v : impl_->voices) impl_->Sync(v);
}

void AudioSystem::Play(AudioSource& source, AudioClip& clip, bool loop, float volumeScale, bool oneShot) {
  if (!oneShot) impl_->ForSource(source, [&](Impl::Voice& v) {
    if (!v.oneShot) impl_->End(v);
  });
  impl_->Compact();
  Impl::Voice v;
  v.source = &source;
  v.clip = &clip;
  v.length = clip.length();
  v.loop = loop && v.length > 0.0;
  v.oneShot = oneShot;
  v.scale = std::max(0.0f, volumeScale);
  if (OpenDevice()) {
    v.channel = D().Acquire();
    v.generation = D().generation;
    impl_->seenGeneration = D().generation;
  }
  impl_->voices.push_back(v);
  impl_->Sync(impl_->voices.back());
}

void AudioSystem::Stop(const AudioSource& source) {
  impl_->ForSource(source, [&](Impl::Voice& v) { impl_->End(v); });
  impl_->Compact();
}

// Reaches the voices that exist now, one-shots included; a voice played later starts with this
// flag off.
void AudioSystem::SetSourcePaused(const AudioSource& source, bool paused) {
  impl_->ForSource(source, [&](Impl::Voice& v) {
    v.sourcePaused = paused;
    impl_->Sync(v);
  });
}

void AudioSystem::Refresh(const AudioSource& source) {
  impl_->ForSource(source, [&](Impl::Voice& v) { impl_->Sync(v); });
}

// A voice held by the global pause still counts as playing, one paused through its source does
// not.
bool AudioSystem::IsPlaying(const AudioSource& source) const {
  for (const auto& v : impl_->voices)
    if (!v.ended && !v.sourcePaused && v.source.get() == &source) return true;
  return false;
}

double AudioSystem::TimeOf(const AudioSource& source) const {
  for (const auto& v : impl_->voices)
    if (!v.ended && !v.oneShot && v.source.get() == &source) return v.time;
  return 0.0;
}

std::size_t AudioSystem::voiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->voices.begin(), impl_->voices.end(), [](const Impl::Voice& v) { return !v.ended; }));
}

}  // namespace engine
