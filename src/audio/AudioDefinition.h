#pragma once
// The game's sound clips, a data asset shared by every scene. The first four are the clips the
// game has always had (the button press, the tap's hop, a collected coin and the end reward's
// coins); the rest give a sound to the other moments of a stage and of the shop.
#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Audio {

class AudioDefinition : public engine::ScriptableObject {
 public:
  engine::AudioClip* UIButtonPressClip() const { return uiButtonPress.get(); }
  engine::AudioClip* TapCoinFlipClip() const { return tapCoinFlipClip.get(); }
  engine::AudioClip* CoinGetClip() const { return coinGetClip.get(); }
  // The pickup's chime `step` pickups into a quick series: higher for each, up to the last.
  engine::AudioClip* CoinGetClip(int step) const {
    if (step <= 0 || coinGetSeriesClips.empty()) return CoinGetClip();
    const auto i = std::min(static_cast<std::size_t>(step), coinGetSeriesClips.size()) - 1;
    return coinGetSeriesClips[i].get();
  }
  engine::AudioClip* EndRewardCoinCollideClip() const { return endRewardCoinCollideClip.get(); }
  engine::AudioClip* GateUpClip() const { return gateUpClip.get(); }
  engine::AudioClip* GateDownClip() const { return gateDownClip.get(); }
  engine::AudioClip* SkullClip() const { return skullClip.get(); }
  engine::AudioClip* GoalClip() const { return goalClip.get(); }
  engine::AudioClip* BottleSwellClip() const { return bottleSwellClip.get(); }
  engine::AudioClip* EruptionClip() const { return eruptionClip.get(); }
  engine::AudioClip* PurchaseClip() const { return purchaseClip.get(); }
  engine::AudioClip* UnlockClip() const { return unlockClip.get(); }

  static void Reflect(engine::TypeInfo<AudioDefinition>& t) {
    t.Field("uiButtonPress", &AudioDefinition::uiButtonPress)
        .Field("tapCoinFlipClip", &AudioDefinition::tapCoinFlipClip)
        .Field("coinGetClip", &AudioDefinition::coinGetClip)
        .Field("endRewardCoinCollideClip", &AudioDefinition::endRewardCoinCollideClip)
        .Field("gateUpClip", &AudioDefinition::gateUpClip)
        .Field("gateDownClip", &AudioDefinition::gateDownClip)
        .Field("skullClip", &AudioDefinition::skullClip)
        .Field("goalClip", &AudioDefinition::goalClip)
        .Field("bottleSwellClip", &AudioDefinition::bottleSwellClip)
        .Field("eruptionClip", &AudioDefinition::eruptionClip)
        .Field("purchaseClip", &AudioDefinition::purchaseClip)
        .Field("unlockClip", &AudioDefinition::unlockClip)
        .Field("coinGetSeriesClips", &AudioDefinition::coinGetSeriesClips);
  }

 private:
  engine::AssetRef<engine::AudioClip> uiButtonPress;
  engine::AssetRef<engine::AudioClip> tapCoinFlipClip;
  engine::AssetRef<engine::AudioClip> coinGetClip;
  engine::AssetRef<engine::AudioClip> endRewardCoinCollideClip;
  engine::AssetRef<engine::AudioClip> gateUpClip;
  engine::AssetRef<engine::AudioClip> gateDownClip;
  engine::AssetRef<engine::AudioClip> skullClip;
  engine::AssetRef<engine::AudioClip> goalClip;
  engine::AssetRef<engine::AudioClip> bottleSwellClip;
  engine::AssetRef<engine::AudioClip> eruptionClip;
  engine::AssetRef<engine::AudioClip> purchaseClip;
  engine::AssetRef<engine::AudioClip> unlockClip;
  std::vector<engine::AssetRef<engine::AudioClip>> coinGetSeriesClips;
};

}  // namespace Tavo::HyperCasualGame::Audio
