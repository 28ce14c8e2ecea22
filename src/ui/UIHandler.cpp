#include "ui/UIHandler.h"

#include <cstdlib>

#include "debugging/DebugHandler.h"
#include "debugging/GameDebugUI.h"
#include "engine/core/GameObject.h"
#include "roles/IGameManager.h"
#include "transition/SceneHandler.h"
#include "pool/PoolManager.h"
#include "roles/IAdService.h"
#include "roles/IRemoteService.h"
#include "helper/StringHelper.h"
#include "setting/SettingHandler.h"
#include "ui/EmojiHandler.h"
#include "engine/reflect/TypeRegistry.h"
#include "goal/RouletteStop.h"
#include "helper/CoroutineHelper.h"
#include "shop/SilhouetteHandler.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "ui/UIFromPoolToEndRandom.h"

namespace Tavo::HyperCasualGame::UI {

Debugging::GameDebugUI* UIHandler::GameDebugUI() const {
  return debugPanel ? debugPanel->gameObject().GetComponent<Debugging::GameDebugUI>() : nullptr;
}
Shop::SilhouetteHandler* UIHandler::SilhouetteHandler() const { return silhouetteHandler.get(); }
UIFromPoolToEndRandom* UIHandler::IconHandler() const { return iconHandler.get(); }
Goal::RouletteStop* UIHandler::MinigameRouletteStop() const { return rouletteStop.get(); }
Goal::NormalButton_FlowOfCoins* UIHandler::NormalButtonFlowOfCoins() const { return normalButtonFlowOfCoins.get(); }

// A panel that is not assigned is skipped, so callers need no check of their own.
void UIHandler::SetActive(const engine::Ref<engine::Transform>& panel, bool active) {
  if (panel) panel->gameObject().SetActive(active);
}

void UIHandler::Awake() {
  if (resultPanel) {
    rouletteStop = resultPanel->GetComponentInChildren<Goal::RouletteStop>(true);
    normalButtonFlowOfCoins = resultPanel->GetComponentInChildren<Goal::NormalButton_FlowOfCoins>(true);
  }
  if (normalButtonFlowOfCoins) normalButtonFlowOfCoins->OnFlowOfCoinsEvent().Subscribe(this, &UIHandler::HideRoulette);
  // Debug mode can be switched on in the middle of a stage (the options menu's gesture).
  if (IGameManager* gm = IGameManager::sSingleton(); gm && gm->Found<Debugging::DebugHandler>()) {
    debugHandler = gm->Found<Debugging::DebugHandler>();
    debugHandler->OnEnableDebugEvent().Subscribe(this, &UIHandler::EnableDebugPanel);
  }
}

void UIHandler::OnDestroy() {
  if (normalButtonFlowOfCoins) normalButtonFlowOfCoins->OnFlowOfCoinsEvent().Unsubscribe(this, &UIHandler::HideRoulette);
  if (debugHandler) debugHandler->OnEnableDebugEvent().Unsubscribe(this, &UIHandler::EnableDebugPanel);
}

void UIHandler::OnEnable() {
  IGameManager* gm = IGameManager::sSingleton();
  // The flag ties one subscription to one enable; OnDisable clears it so that the next enable
  // subscribes again.
  if (gm && !isGoldSubscribed) {
    gm->OnGetGoldEvent().Subscribe(this, &UIHandler::SetGold);
    isGoldSubscribed = true;
  }
}

void UIHandler::Start() {
  IGameManager* gm = IGameManager::sSingleton();
  const Debugging::DebugHandler* debugging = gm ? gm->Found<Debugging::DebugHandler>() : nullptr;
  const bool debug = debugging && debugging->IsEnableDebug();
  SetActive(debugPanel, debug);
  SetActive(optionPanel, true);
}

std::string UIHandler::GoldText(int gold) {
  // The sign stays with the digits: -1234 reads "-1 234", not "- 1 234" nor "-1 23 4".
  const long long value = gold;
  // The value is widened beforehand because the absolute value of the smallest int does not fit in
  // an int.
  const std::string digits = Helper::StringHelper::ToStringInsert(std::llabs(value), " ", 3);
  return value < 0 ? "-" + digits : digits;
}

// Counts the label from the number it shows to `gold`. As the start is read from the label, an
// interrupted count goes on from where it stood: stopped at "1 250" on the way to 2000, the next
// one starts at 1250.
void UIHandler::SetGold(int gold, float goldAddDuration) {
  if (goldCR) goldCR->StopCoroutine();
  int shown = 0;
  if (goldText) {
    // Undoes the grouping of GoldText. With the space left in, strtol would stop after the "1" of
    // "1 250" and the text would count as 0.
    const std::string text = Helper::StringHelper::RemoveAllWhiteSpaces(goldText->text());
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // A text that is not a whole number counts as 0.
    if (!text.empty() && end && *end == '\0') shown = static_cast<int>(parsed);
  }
  engine::Ref<engine::TextLabel> label = goldText;
  goldCR = Helper::CoroutineHelper::LerpWithinSeconds<int>(shown, gold, goldAddDuration, [label](int value) {
    if (label) label->SetText(GoldText(value));
  });
}

void UIHandler::Restart() {
  if (Pool::PoolManager* pools = Pool::PoolManager::sSingleton()) pools->ReturnEverythingBackToPool();
  Helper::CoroutineHelper::WaitNextFrame([] {
    IGameManager* gm = IGameManager::sSingleton();
    if (auto* scenes = gm ? gm->Found<HyperCasualGame::SceneHandler>() : nullptr) scenes->RestartGame();
  });
}

void UIHandler::EmojiFace(bool isSmile) {
  if (!emojiHandler) return;
  if (isSmile) emojiHandler->SetHappyEmoji();
  else emojiHandler->SetSadEmoji();
}

void UIHandler::EnableDebugPanel() {
  IGameManager* gm = IGameManager::sSingleton();
  const Debugging::DebugHandler* debugging = gm ? gm->Found<Debugging::DebugHandler>() : nullptr;
  if (debugging && debugging->IsEnableDebug()) SetActive(debugPanel, true);
}

namespace {
void Save(Setting::SettingType type, bool isOn) {
  IGameManager* gm = IGameManager::sSingleton();
  if (auto* settings = gm ? gm->Found<Setting::SettingHandler>() : nullptr) settings->SaveSetting(type, isOn);
}
}  // namespace

void UIHandler::EnableBGM(bool isOn) { Save(Setting::SettingType::BGM, isOn); }
void UIHandler::EnableSFX(bool isOn) { Save(Setting::SettingType::SFX, isOn); }
void UIHandler::EnableVibration(bool isOn) { Save(Setting::SettingType::Vibration, isOn); }

void UIHandler::OnDisable() {
  if (IGameManager* gm = IGameManager::sSingleton(); gm && isGoldSubscribed)
    gm->OnGetGoldEvent().Unsubscribe(this, &UIHandler::SetGold);
  // Cleared even when the game manager is already gone, so a later enable can subscribe to a new
  // one.
  isGoldSubscribed = false;
  // Switching the handler off drops the route to the skin panel; SetToProgressionRewardSkins has
  // to be called again to restore it.
  if (iconHandler && isProgressionRouted)
    iconHandler->OnFinishSpawn().Unsubscribe(this, &UIHandler::EnableProgressionRewardSkinPanel);
  isProgressionRouted = false;
}

void UIHandler::EnableGuidePanel(bool isEnable) { SetActive(guidePanel, isEnable); }

void UIHandler::GoalScreen() {
  SetActive(optionPanel, false);
  SetActive(progressBarPanel, false);
  SetActive(goalPanel, true);
  // A second goal restarts the two seconds. If it comes at 1.5 seconds, the panel goes off at 3.5;
  // the old timer would have hidden it at 2.
  if (goalCR && !goalCR->IsDone()) goalCR->StopCoroutine();
  engine::Ref<engine::Transform> panel = goalPanel;
  goalCR = Helper::CoroutineHelper::WaitFor(2.0f, [panel] { SetActive(panel, false); });
}

void UIHandler::HideRoulette(int) {
  if (engine::Transform* roulette = rouletteStop ? rouletteStop->transform().parent() : nullptr)
    roulette->gameObject().SetActive(false);
}

void UIHandler::ShowCollectButton(bool show) {
  if (normalButtonFlowOfCoins) normalButtonFlowOfCoins->gameObject().SetActive(show);
}

void UIHandler::ResutlScreen(int coinCount) {
  SetActive(resultPanel, true);
  if (rouletteStop) rouletteStop->Initialize(coinCount);
  // Initialize also re-arms the collect button, which pays only once between two such calls.
  if (normalButtonFlowOfCoins) normalButtonFlowOfCoins->Initialize(coinCount);
}

bool UIHandler::EnableRewardAds(int value, std::function<void()> onReward, std::function<void()> onForfeit) {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return false;
  engine::Ref<HyperCasualGame::IAdService> ads(gm->AdServiceInit());
  const bool shown = ads && ads->IsShowRewardedAds();
  const Debugging::DebugHandler* debugging = gm->Found<Debugging::DebugHandler>();
  const bool debug = debugging && debugging->IsEnableDebug();
  if (!shown && !debug) return false;
  auto grant = [value, onReward = std::move(onReward)] {
    if (IGameManager* manager = IGameManager::sSingleton()) manager->AddGold(value, 1.0f, true);
    if (onReward) onReward();
  };
  if (!shown) {
    // Debug mode pays without an ad.
    Helper::CoroutineHelper::WaitFor(0.5f, grant);
    return true;
  }
  using Show = HyperCasualGame::IAdService::RewardedShow;
  // Half a second after the start; an ad still on screen then is waited for until it has paid or
  // been closed.
  Helper::CoroutineHelper::WaitFor(0.5f, [ads, grant, onForfeit = std::move(onForfeit)] {
    Helper::CoroutineHelper::WaitUntilFuncReturnsTrue(
        [ads] { return !ads || ads->LastRewardedShow() != Show::Showing; },
        [ads, grant, onForfeit] {
          if (ads && ads->LastRewardedShow() == Show::Paid) grant();
          else if (onForfeit) onForfeit();
        });
  });
  return true;
}

namespace {
// The analytics of a rewarded press, under one of the remote service's location names.
void LogRewardPress(const std::string& (HyperCasualGame::IRemoteService::*location)() const) {
  if (auto* remote = HyperCasualGame::IRemoteService::sSingleton()) remote->LogPressedRewardButton((remote->*location)());
}
}  // namespace

void UIHandler::EnableRewardAdsInspector(int value) {
  if (EnableRewardAds(value)) LogRewardPress(&HyperCasualGame::IRemoteService::RewardButtonPressed_GetCoin);
}

void UIHandler::EnableRewardAdsInspector() {
  engine::Ref<Shop::SilhouetteHandler> panel = silhouetteHandler;
  if (!EnableRewardAds(0, [panel] {
        if (panel) panel->NextStage(true);
      }))
    return;
  LogRewardPress(&HyperCasualGame::IRemoteService::RewardButtonPressed_EndOfStageInShop);
}

void UIHandler::LogRouletteRewardPress() { LogRewardPress(&HyperCasualGame::IRemoteService::RewardButtonPressed_Roulette); }

// Returns the length of the icon stream in seconds, or 0 without an icon handler, so a caller has
// nothing to wait for.
float UIHandler::EnableFlowOfIcon(int count) { return iconHandler ? iconHandler->UIAppearToEndArea(count) : 0.0f; }

void UIHandler::GameOver() {
  // The lost stage's HUD goes: the panel is the one thing on screen and the one thing to tap.
  SetActive(optionPanel, false);
  SetActive(progressBarPanel, false);
  SetActive(guidePanel, false);
  SetActive(gameOverPanel, true);
}

void UIHandler::SetToProgressionRewardSkins() {
  // The flag keeps repeated calls from subscribing again before the handler is next disabled.
  if (!iconHandler || isProgressionRouted) return;
  iconHandler->OnFinishSpawn().Subscribe(this, &UIHandler::EnableProgressionRewardSkinPanel);
  isProgressionRouted = true;
}

void UIHandler::EnableProgressionRewardSkinPanel() {
  if (progressionCR && !progressionCR->IsDone()) progressionCR->StopCoroutine();
  engine::Ref<Shop::SilhouetteHandler> panel = silhouetteHandler;
  engine::Ref<UIHandler> self(this);
  progressionCR = Helper::CoroutineHelper::WaitFor(1.0f, [panel, self] {
    if (!panel) return;
    // The result screen has been paid: it goes, with the HUD drawn above the panels, so that
    // nothing of them shows through the progression panel or takes a tap meant for it.
    if (self) {
      SetActive(self->resultPanel, false);
      SetActive(self->optionPanel, false);
      SetActive(self->progressBarPanel, false);
    }
    panel->gameObject().SetActive(true);
  });
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIHandler)
