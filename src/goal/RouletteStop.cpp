#include "goal/RouletteStop.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "roles/IUIHandler.h"
#include "helper/CoroutineHelper.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "helper/MathHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::RouletteStop)

namespace Tavo::HyperCasualGame::Goal {

using Helper::CoroutineHelper;

void RouletteStop::Initialize(int coins) {
  currentCoin = coins;
  if (engine::Transform* parent = transform().parent())
    radialMultiplierLength = parent->GetComponentInChildren<RadialMultiplierLength>(true);
  Rotate();
}

void RouletteStop::Rotate() { Sweep(startZRotation, endZRotation, true); }

// Rotate starts this with thenBack set; on arrival the two angles are swapped and the flag
// cleared, and the next arrival calls Rotate again. Stopping the previous run first keeps two runs
// from turning the needle at once.
void RouletteStop::Sweep(float from, float to, bool thenBack) {
  if (cr) cr->StopCoroutine();
  engine::Ref<RouletteStop> self(this);
  cr = CoroutineHelper::LerpWithinSeconds<float>(
      from, to, durationStartToEnd,
      [self](float z) {
        if (!self) return;
        const engine::Vector3 e = self->transform().eulerAngles();
        self->transform().SetEulerAngles({e.x, e.y, z});
      },
      [self, from, to, thenBack] {
        if (!self) return;
        if (thenBack) self->Sweep(to, from, false);
        else self->Rotate();
      });
}

void RouletteStop::LateUpdate() { UpdateTMPText(); }

void RouletteStop::OnDisable() {
  // The sweep runs on the routine host; it must not turn a hidden needle.
  if (cr) cr->StopCoroutine();
}

void RouletteStop::UpdateTMPText() {
  const int m = radialMultiplierLength ? radialMultiplierLength->GetMultiplication(GetCurrentRadialValue()) : 1;
  totalCoin = Helper::MathHelper::ClampCoins(static_cast<double>(m) * currentCoin);
  if (goldTMP) goldTMP->SetText(std::to_string(totalCoin));
  if (claimTMP) claimTMP->SetText("CLAIM x" + std::to_string(m));
}

float RouletteStop::GetCurrentRadialValue() const {
  const float span = Helper::MathHelper::RotatedAngle(true, startZRotation, endZRotation);
  const float z = transform().localEulerAngles().z;
  const float limit = Helper::MathHelper::Get360Angle(endZRotation);
  // Angles below zero read as 360 less their size. With the default start of 90 and a limit of
  // 270, z = 45 gives 90 - 45 = 45, and z = 300 gives 60 + 90 = 150.
  const float b = z >= limit ? std::fabs(z - 360.0f) + startZRotation : 90.0f - z;
  return b * 1.0f / (span + 1.0f);
}

void RouletteStop::SelectRewardedButton() {
  if (isPressedReward) return;
  IGameManager* gm = IGameManager::sSingleton();
  HyperCasualGame::IUIHandler* ui = gm ? gm->UIHandler() : nullptr;
  // The plain amount taken, the screen has had its choice.
  const Goal::NormalButton_FlowOfCoins* collect = gm ? gm->Found<Goal::NormalButton_FlowOfCoins>() : nullptr;
  if (collect && collect->IsCollected()) return;
  engine::Ref<RouletteStop> self(this);
  // The amount is the one at the stop: the panel is hidden from then on, so nothing updates it.
  auto pay = [self] {
    if (self) self->onFinishedRewardedAdsEvent.Invoke(self->totalCoin);
  };
  // An ad closed early brings the roulette back as it was, swinging, for another try or the
  // collect button.
  auto forfeit = [self] {
    if (!self) return;
    self->isPressedReward = false;
    if (engine::Transform* parent = self->transform().parent()) parent->gameObject().SetActive(true);
    if (IGameManager* manager = IGameManager::sSingleton())
      if (HyperCasualGame::IUIHandler* handler = manager->UIHandler()) handler->ShowCollectButton(true);
    self->Rotate();
  };
  if (!ui || !ui->EnableRewardAds(0, pay, forfeit)) return;
  if (cr) cr->StopCoroutine();
  UpdateTMPText();
  isPressedReward = true;
  ui->LogRouletteRewardPress();
  ui->ShowCollectButton(false);
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

void RouletteStop::DumpState(nlohmann::json& out) const {
  out["currentCoin"] = currentCoin;
  out["totalCoin"] = totalCoin;
  out["IsPressedReward"] = isPressedReward;
  out["radialValue"] = GetCurrentRadialValue();
}

}  // namespace Tavo::HyperCasualGame::Goal
