/*
 * Holds the feedback numbers that other code reads through plain getters. Five of them are
 * registered under their names in Reflect, while the haptics flag is worked out from the platform
 * when the component starts.
 */
#pragma once
// The character's pickup feedback settings: the hit effect switch and the vibration lengths.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character {

class PlayerEffect : public engine::MonoBehaviour {
 public:
  int HitPickUpEffectIndex() const { return hitPickUpEffectIndex; }
  int HitPickUpVibrateIndex() const { return hitPickUpVibrateIndex; }
  int HitOtherEffectIndex() const { return hitOtherEffectIndex; }
  int HitOtherVibrateIndex() const { return hitOtherVibrateIndex; }
  int PickUpVibrateDurationMS() const { return pickUpVibrateDurationMS; }
  bool IsSupportCoreHaptic() const { return isSupportCoreHaptic; }

  // The haptics flag is left out because Start overwrites it in any case.
  static void Reflect(engine::TypeInfo<PlayerEffect>& t) {
    t.Field("hitPickUpEffectIndex", &PlayerEffect::hitPickUpEffectIndex)
        .Field("hitPickUpVibrateIndex", &PlayerEffect::hitPickUpVibrateIndex)
        .Field("hitOtherEffectIndex", &PlayerEffect::hitOtherEffectIndex)
        .Field("hitOtherVibrateIndex", &PlayerEffect::hitOtherVibrateIndex)
        .Field("pickUpVibrateDurationMS", &PlayerEffect::pickUpVibrateDurationMS);
  }

 protected:
  // Sets the haptics flag; a reader that asks before this has run gets false.
  void Start() override;

 private:
  int hitPickUpEffectIndex = 0;
  int hitPickUpVibrateIndex = 0;
  int hitOtherEffectIndex = 1;
  int hitOtherVibrateIndex = 1;
  // Milliseconds, so the default is a tenth of a second.
  int pickUpVibrateDurationMS = 100;
  bool isSupportCoreHaptic = false;
};

}  // namespace Tavo::HyperCasualGame::Character
