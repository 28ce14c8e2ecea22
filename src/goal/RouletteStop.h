#pragma once
// The reward roulette's needle on the result screen: it swings over the half-circle of
// multiplier sectors, the label beside it always shows the coins times the sector under it,
// and a rewarded ad stops it and pays that amount half a second later.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"
#include "goal/RadialMultiplierLength.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Goal {

class RouletteStop : public engine::MonoBehaviour {
 public:
  bool IsPressedReward() const { return isPressedReward; }
  int CurrentCoin() const { return currentCoin; }
  int TotalCoin() const { return totalCoin; }
  engine::Event<int>& OnFinishedRewardedAdsEvent() { return onFinishedRewardedAdsEvent; }

  // Takes the stage's coins; the needle swings from here on.
  void Initialize(int currentCoin);
  // The roulette's button: a rewarded ad stops the needle and pays what is under it.
  void SelectRewardedButton();
  // The needle's place on the 0-to-1 scale of its swing: 0 at the start angle, 1 at the end.
  float GetCurrentRadialValue() const;

  static void Reflect(engine::TypeInfo<RouletteStop>& t) {
    t.Field("startZRotation", &RouletteStop::startZRotation)
        .Field("endZRotation", &RouletteStop::endZRotation)
        .Field("durationStartToEnd", &RouletteStop::durationStartToEnd)
        .Field("goldTMP", &RouletteStop::goldTMP)
        .Field("claimTMP", &RouletteStop::claimTMP);
    t.Method("SelectRewardedButton", &RouletteStop::SelectRewardedButton);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
  // After the routines have turned the needle, so the label matches the needle drawn this frame.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Rotate();
  void Sweep(float from, float to, bool thenBack);
  void UpdateTMPText();

  float startZRotation = 90.0f;
  float endZRotation = -90.0f;
  float durationStartToEnd = 1.0f;
  engine::Ref<engine::TextLabel> goldTMP;
  // The button's words, "CLAIM x5": what a press does with the sector under the needle.
  engine::Ref<engine::TextLabel> claimTMP;
  bool isPressedReward = false;
  engine::Event<int> onFinishedRewardedAdsEvent;
  int currentCoin = 0;
  int totalCoin = 0;
  engine::Ref<RadialMultiplierLength> radialMultiplierLength;
  Helper::CoroutineRunPtr cr;
};

}  // namespace Tavo::HyperCasualGame::Goal
