#pragma once
// The game's music and sound-effect sources and its clips. The music source plays as set up on
// the scene (looping, deaf to the global pause); the music switch only turns its volume down, so
// turning music on again resumes the tune where it is. The sound-effect switch is the global
// audio pause, and one-shots are skipped while it is off. Any button's click plays the button
// sound and every gain of gold the coins.
#include <optional>
#include <unordered_map>
#include <vector>

#include "audio/AudioDefinition.h"
#include "engine/core/Event.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {
class IGameManager;
}

namespace Tavo::HyperCasualGame::Audio {

class AudioHandler : public engine::MonoBehaviour {
 public:
  Audio::AudioDefinition* AudioDefinition() const { return audioDefinition.get(); }
  engine::AudioSource* BgmAudioSource() const { return bgmAudioSource.get(); }
  engine::AudioSource* SfxAudioSource() const { return sfxAudioSource.get(); }

  // Plays a clip once on the effects source, over what it plays, when sound effects are on.
  void OnSFXPlayOneShot(engine::AudioClip* clip);
  // Starts the effects source's own clip when asked and allowed; stops it otherwise.
  void OnSfxPlay(bool isEnable);
  // Music volume 1 or 0; the tune keeps playing either way.
  void EnableBGM(bool isEnable);
  // The global audio pause: off pauses every source that obeys it.
  void EnableSFX(bool isEnable);

  // One-shot of one clip of the game's definition through the scene's audio handler; nothing
  // when the scene has none. For the stage's moments: PlaySfx(&AudioDefinition::GateUpClip).
  // A clip asked for again within a few hundredths of a second is not doubled, and no more than
  // a few of these sound at once: a swarm that hits a wall is one skull, not fifty stacked into
  // a roar that clips.
  static void PlaySfx(engine::AudioClip* (Audio::AudioDefinition::*clip)() const);
  // The same for the clip a pickup plays a quick series of `step` pickups in.
  static void PlayPickupSfx(int step);

  static void Reflect(engine::TypeInfo<AudioHandler>& t) {
    t.Field("bgmAudioSource", &AudioHandler::bgmAudioSource)
        .Field("sfxAudioSource", &AudioHandler::sfxAudioSource)
        .Field("audioDefinition", &AudioHandler::audioDefinition);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsSFX() const;
  void PlayLimited(engine::AudioClip* clip);

  engine::Ref<engine::AudioSource> bgmAudioSource;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::AssetRef<Audio::AudioDefinition> audioDefinition;
  // A click of any button and a gain of gold have their sounds; the subscriptions go with us.
  std::optional<engine::EventToken> clickToken;
  std::optional<engine::EventToken> goldToken;
  engine::Ref<IGameManager> goldSource;
  int shownGold = 0;
  // When each clip last rang, and until when the sounds ringing now last: a dozen clips and
  // three sounds at most, in lists made at the start, not grown in play.
  std::vector<std::pair<const engine::AudioClip*, double>> lastPlayed;
  std::vector<double> soundingUntil;
};

}  // namespace Tavo::HyperCasualGame::Audio
