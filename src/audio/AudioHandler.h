#pragma once
// The game's music and sound-effect sources and its clips.
#include "audio/AudioDefinition.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Audio {

class AudioHandler : public engine::MonoBehaviour {
 public:
  Audio::AudioDefinition* AudioDefinition() const { return audioDefinition.get(); }

  // Plays a clip once on the effects source, over what it plays, when sound effects are on.
  void OnSFXPlayOneShot(engine::AudioClip* clip);

  static void Reflect(engine::TypeInfo<AudioHandler>& t) {
    t.Field("bgmAudioSource", &AudioHandler::bgmAudioSource)
        .Field("sfxAudioSource", &AudioHandler::sfxAudioSource)
        .Field("audioDefinition", &AudioHandler::audioDefinition);
  }

 private:
  engine::Ref<engine::AudioSource> bgmAudioSource;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::AssetRef<Audio::AudioDefinition> audioDefinition;
};

}  // namespace Tavo::HyperCasualGame::Audio
