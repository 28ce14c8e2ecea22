#include "audio/AudioHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/GameManager.h"
#include "setting/SettingHandler.h"

namespace Tavo::HyperCasualGame::Audio {

void AudioHandler::OnSFXPlayOneShot(engine::AudioClip* clip) {
  if (!clip || !sfxAudioSource) return;
  GameManager* gm = GameManager::sSingleton();
  if (gm && gm->SettingHandler() && !gm->SettingHandler()->IsSFX()) return;
  sfxAudioSource->PlayOneShot(clip);
}

}  // namespace Tavo::HyperCasualGame::Audio

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Audio::AudioHandler)
