/*
 * Holds a source's settings and hands playback to the runtime's AudioSystem, which owns the voices
 * and reads volume, mute and pause exemption back from the source. Setters therefore store the
 * value first and then call Refresh. Only the play calls use System; the rest use Existing and do
 * nothing, or report silence, when there is no audio system yet.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

AudioSystem* System() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? &rt->GetSubsystem<AudioSystem>() : nullptr;
}

// For queries and stops: never creates the system.
AudioSystem* Existing() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindSubsystem<AudioSystem>() : nullptr;
}

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (auto* s = Existing()) s->Refresh(*this);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (auto* s = Existing()) s->Refresh(*this);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  ignoreListenerPause_ = ignore;
  if (auto* s = Existing()) s->Refresh(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().Path() + "': cannot play while disabled");
    return;
  }
  // With no clip set this returns before AudioSystem::Play, so a main voice already sounding goes
  // on.
  AudioClip* c = clip();
  if (!c) return;
  if (auto* s = System()) s->Play(*this, *c, loop_, 1.0f, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().Path() + "': cannot play while disabled");
    return;
  }
  if (auto* s = System()) s->Play(*this, *oneShot, false, volumeScale, true);
}

void AudioSource::Stop() {
  if (auto* s = Existing()) s->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* s = Existing()) s->SetSourcePaused(*this, true);
}

void AudioSource::UnPause() {
  if (auto* s = Existing()) s->SetSourcePaused(*this, false);
}

bool AudioSource::isPlaying() const {
  auto* s = Existing();
  return s && s->IsPlaying(*this);
}

float AudioSource::time() const {
  auto* s = Existing();
  return s ? static_cast<float>(s->TimeOf(*this)) : 0.0f;
}

// Reflection writes the fields directly, past the setters, so the clamp and the refresh are
// repeated here. A changed clip or loop flag waits for the next Play.
void AudioSource::OnFieldsChanged() {
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  if (auto* s = Existing()) s->Refresh(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip()) Play();
}

// Ends the voices instead of pausing them: enabling again starts from the beginning, and only with
// playOnAwake.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::DumpState(nlohmann::json& out) const {
  out["isPlaying"] = isPlaying();
  out["time"] = time();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioSource)
