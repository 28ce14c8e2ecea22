#pragma once
// Plays clips. One main voice (Play, Stop, Pause) plus any number of overlapping one-shots;
// isPlaying is true while either sounds. Playback follows the engine's unscaled clock, so it
// goes on through a time scale of 0, and the same code runs with a sound card, with SDL's dummy
// driver and headless.
//
// Scene form: {"type": "AudioSource", "clip": "Tap", "volume": 0.8, "loop": false,
//              "playOnAwake": false, "mute": false, "ignoreListenerPause": false}
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  void SetClip(AudioClip* clip) { clip_ = AssetRef<AudioClip>(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]; applies to what is playing
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // taken at the next Play
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Keeps playing while AudioListener::pause() holds (menus, the music of a muted game).
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore);

  // Starts the clip from its beginning (a playing or paused clip restarts).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever this source plays, at volume * volumeScale.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;

  static void Reflect(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("mute", &AudioSource::mute_)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause_);
  }
  void OnFieldsChanged() override;
  void DumpState(nlohmann::json& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AssetRef<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  bool ignoreListenerPause_ = false;
};

}  // namespace engine
