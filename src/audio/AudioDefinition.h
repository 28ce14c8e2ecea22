#pragma once
// The game's sound clips, a data asset shared by every scene.
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Audio {

class AudioDefinition : public engine::ScriptableObject {
 public:
  engine::AudioClip* UIButtonPressClip() const { return uiButtonPress.get(); }
  engine::AudioClip* TapCoinFlipClip() const { return tapCoinFlipClip.get(); }
  engine::AudioClip* CoinGetClip() const { return coinGetClip.get(); }
  engine::AudioClip* EndRewardCoinCollideClip() const { return endRewardCoinCollideClip.get(); }

  static void Reflect(engine::TypeInfo<AudioDefinition>& t) {
    t.Field("uiButtonPress", &AudioDefinition::uiButtonPress)
        .Field("tapCoinFlipClip", &AudioDefinition::tapCoinFlipClip)
        .Field("coinGetClip", &AudioDefinition::coinGetClip)
        .Field("endRewardCoinCollideClip", &AudioDefinition::endRewardCoinCollideClip);
  }

 private:
  engine::AssetRef<engine::AudioClip> uiButtonPress;
  engine::AssetRef<engine::AudioClip> tapCoinFlipClip;
  engine::AssetRef<engine::AudioClip> coinGetClip;
  engine::AssetRef<engine::AudioClip> endRewardCoinCollideClip;
};

}  // namespace Tavo::HyperCasualGame::Audio
