#include "ui/UIHandler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "goal/RouletteStop.h"
#include "helper/CoroutineHelper.h"
#include "debugging/DebugHandler.h"
#include "game/GameManager.h"
#include "services/AdServiceInit.h"
#include "shop/SilhouetteHandler.h"
#include "ui/NormalButton_FlowOfCoins.h"
#include "ui/UIFromPoolToEndRandom.h"

namespace Tavo::HyperCasualGame::UI {

UI::SilhouetteHandler* UIHandler::SilhouetteHandler() const { return silhouetteHandler.get(); }
UIFromPoolToEndRandom* UIHandler::IconHandler() const { return iconHandler.get(); }
Minigame::RouletteStop* UIHandler::MinigameRouletteStop() const { return rouletteStop.get(); }
NormalButton_FlowOfCoins* UIHandler::NormalButtonFlowOfCoins() const { return normalButtonFlowOfCoins.get(); }

void UIHandler::SetActive(const engine::Ref<engine::Transform>& panel, bool active) {
  if (panel) panel->gameObject().SetActive(active);
}

void UIHandler::Awake() {
  if (resultPanel) {
    rouletteStop = resultPanel->GetComponentInChildren<Minigame::RouletteStop>(true);
    normalButtonFlowOfCoins = resultPanel->GetComponentInChildren<NormalButton_FlowOfCoins>(true);
  }
}

void UIHandler::OnDisable() {
  if (iconHandler && isProgressionRouted)
    iconHandler->OnFinishSpawn().Unsubscribe(this, &UIHandler::EnableProgressionRewardSkinPanel);
  isProgressionRouted = false;
}

void UIHandler::EnableGuidePanel(bool isEnable) { SetActive(guidePanel, isEnable); }

void UIHandler::GoalScreen() {
  SetActive(optionPanel, false);
  SetActive(progressBarPanel, false);
  SetActive(goalPanel, true);
  if (goalCR && !goalCR->IsDone()) goalCR->StopCoroutine();
  engine::Ref<engine::Transform> panel = goalPanel;
  goalCR = Helper::CoroutineHelper::WaitFor(2.0f, [panel] { SetActive(panel, false); });
}

void UIHandler::ResutlScreen(int coinCount) {
  SetActive(resultPanel, true);
  if (rouletteStop) rouletteStop->Initialize(coinCount);
  if (normalButtonFlowOfCoins) normalButtonFlowOfCoins->Initialize(coinCount);
}

bool UIHandler::EnableRewardAds(int value) {
  GameManager* gm = GameManager::sSingleton();
  if (!gm) return false;
  Ads::AdServiceInit* ads = gm->AdServiceInit();
  const bool shown = ads && ads->IsShowRewardedAds();
  const bool debug = gm->DebugHandler() && gm->DebugHandler()->IsEnableDebug();
  if (!shown && !debug) return false;
  // The reward follows the ad's start, not its end.
  Helper::CoroutineHelper::WaitFor(0.5f, [value] {
    if (GameManager* manager = GameManager::sSingleton()) manager->AddGold(value, 1.0f, true);
  });
  return true;
}

void UIHandler::GameOver() { SetActive(gameOverPanel, true); }

void UIHandler::SetToProgressionRewardSkins() {
  if (!iconHandler || isProgressionRouted) return;
  iconHandler->OnFinishSpawn().Subscribe(this, &UIHandler::EnableProgressionRewardSkinPanel);
  isProgressionRouted = true;
}

void UIHandler::EnableProgressionRewardSkinPanel() {
  if (progressionCR && !progressionCR->IsDone()) progressionCR->StopCoroutine();
  engine::Ref<UI::SilhouetteHandler> panel = silhouetteHandler;
  progressionCR = Helper::CoroutineHelper::WaitFor(1.0f, [panel] {
    if (panel) panel->gameObject().SetActive(true);
  });
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIHandler)
