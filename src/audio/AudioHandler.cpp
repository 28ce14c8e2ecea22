#include "audio/AudioHandler.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Audio {

void AudioHandler::Start() {
  lastPlayed.reserve(32);
  soundingUntil.reserve(8);
  engine::Ref<AudioHandler> self(this);
  clickToken = engine::Button::anyClick().Subscribe([self](engine::Button&) {
    if (self && self->AudioDefinition()) self->OnSFXPlayOneShot(self->AudioDefinition()->UIButtonPressClip());
  });
  goldSource = IGameManager::sSingleton();
  if (goldSource) {
    // The game manager has loaded the gold and shown it by now: only a gain after that rings the
    // coins; the counter's first showing and a purchase do not.
    shownGold = goldSource->Gold();
    goldToken = goldSource->OnGetGoldEvent().Subscribe([self](int total, float) {
      if (!self) return;
      const bool gain = total > self->shownGold;
      self->shownGold = total;
      if (gain && self->AudioDefinition()) self->OnSFXPlayOneShot(self->AudioDefinition()->EndRewardCoinCollideClip());
    });
  }
}

void AudioHandler::OnDestroy() {
  if (clickToken) engine::Button::anyClick().Unsubscribe(*clickToken);
  // The gold source may be gone before this handler, hence the second test.
  if (goldToken && goldSource) goldSource->OnGetGoldEvent().Unsubscribe(*goldToken);
  clickToken.reset();
  goldToken.reset();
}

bool AudioHandler::IsSFX() const {
  IGameManager* gm = IGameManager::sSingleton();
  // Without a game manager, effects count as switched on.
  return !gm || gm->IsSFX();
}

void AudioHandler::OnSFXPlayOneShot(engine::AudioClip* clip) {
  if (!clip || !sfxAudioSource || !IsSFX()) return;
  if (engine::Log::Wants(engine::LogLevel::Debug)) engine::Log::Debug("audio: " + clip->name());
  sfxAudioSource->PlayOneShot(clip);
}

void AudioHandler::OnSfxPlay(bool isEnable) {
  if (!sfxAudioSource) return;
  const bool allowed = isEnable && IsSFX();
  // The isPlaying tests make repeated calls harmless: a clip already running is not restarted.
  if (allowed && !sfxAudioSource->isPlaying()) sfxAudioSource->Play();
  else if (!allowed && sfxAudioSource->isPlaying()) sfxAudioSource->Stop();
}

void AudioHandler::EnableBGM(bool isEnable) {
  if (bgmAudioSource) bgmAudioSource->SetVolume(isEnable ? 1.0f : 0.0f);
}

void AudioHandler::EnableSFX(bool isEnable) { engine::AudioListener::SetPause(!isEnable); }

void AudioHandler::PlaySfx(engine::AudioClip* (Audio::AudioDefinition::*clip)() const) {
  IGameManager* gm = IGameManager::sSingleton();
  AudioHandler* handler = gm ? gm->Found<Audio::AudioHandler>() : nullptr;
  if (!handler || !handler->AudioDefinition()) return;
  handler->PlayLimited((handler->AudioDefinition()->*clip)());
}

void AudioHandler::PlayPickupSfx(int step) {
  IGameManager* gm = IGameManager::sSingleton();
  AudioHandler* handler = gm ? gm->Found<Audio::AudioHandler>() : nullptr;
  if (!handler || !handler->AudioDefinition()) return;
  handler->PlayLimited(handler->AudioDefinition()->CoinGetClip(step));
}

void AudioHandler::PlayLimited(engine::AudioClip* c) {
  if (!c) return;
  constexpr double kMinGap = 0.08;
  constexpr std::size_t kMaxAtOnce = 3;
  const double now = static_cast<double>(engine::Time::unscaledTime());
  auto it = std::find_if(lastPlayed.begin(), lastPlayed.end(), [c](const auto& played) { return played.first == c; });
  if (it != lastPlayed.end() && now - it->second < kMinGap) return;
  std::erase_if(soundingUntil, [now](double until) { return until <= now; });
  if (soundingUntil.size() >= kMaxAtOnce) return;
  if (it != lastPlayed.end()) it->second = now;
  else lastPlayed.emplace_back(c, now);
  soundingUntil.push_back(now + c->length());
  OnSFXPlayOneShot(c);
}

}  // namespace Tavo::HyperCasualGame::Audio

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Audio::AudioHandler)
