#pragma once
// The game's screen-space panels: the guide before the first tap, the goal banner, the result
// screen, the game-over panel and the routing to the progression reward.
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"
#include "helper/CoroutineRun.h"
#include "roles/IUIHandler.h"
#include "shop/SilhouetteHandler.h"
#include "ui/EmojiHandler.h"
#include "ui/UIFromPoolToEndRandom.h"

namespace Tavo::HyperCasualGame::Goal {
class NormalButton_FlowOfCoins;
}

namespace Tavo::HyperCasualGame::Debugging {
class DebugHandler;
class GameDebugUI;
}  // namespace Tavo::HyperCasualGame::Debugging


namespace Tavo::HyperCasualGame::Goal {
class RouletteStop;
}

namespace Tavo::HyperCasualGame::UI {


class UIHandler : public engine::MonoBehaviour, public IUIHandler {
 public:
  // The debug panel's actions, or null when the scene has no debug panel.
  Debugging::GameDebugUI* GameDebugUI() const;
  Shop::SilhouetteHandler* SilhouetteHandler() const;
  UIFromPoolToEndRandom* IconHandler() const;
  Goal::RouletteStop* MinigameRouletteStop() const;
  Goal::NormalButton_FlowOfCoins* NormalButtonFlowOfCoins() const;

  // Rolls the gold counter from what it shows to `gold` over `goldAddDuration` seconds.
  void SetGold(int gold, float goldAddDuration);
  // How the counter writes an amount: digits in groups of three from the right, blank between.
  static std::string GoldText(int gold);
  // Returns every pooled object and reloads the stage at the next frame.
  void Restart();
  void EmojiFace(bool isSmile);
  void EnableDebugPanel();
  void EnableBGM(bool isOn) override;
  void EnableSFX(bool isOn) override;
  void EnableVibration(bool isOn) override;

  void EnableGuidePanel(bool isEnable);
  // The goal banner, for 2 seconds.
  void GoalScreen();
  void ResutlScreen(int coinCount);
  void GameOver();
  // The end of the coin flight then opens the progression panel instead of the next stage.
  void SetToProgressionRewardSkins();
  void EnableProgressionRewardSkinPanel();
  bool EnableRewardAds(int value, std::function<void()> onReward = {}, std::function<void()> onForfeit = {}) override;
  // A rewarded coin button (its value set on the button) and the progression reward's get
  // button: the reward, then the press is recorded.
  void EnableRewardAdsInspector(int value);
  void EnableRewardAdsInspector();
  void LogRouletteRewardPress() override;
  void ShowCollectButton(bool show) override;
  float EnableFlowOfIcon(int count) override;

  static void Reflect(engine::TypeInfo<UIHandler>& t) {
    t.Field("goldText", &UIHandler::goldText)
        .Field("guidePanel", &UIHandler::guidePanel)
        .Field("goalPanel", &UIHandler::goalPanel)
        .Field("resultPanel", &UIHandler::resultPanel)
        .Field("silhouetteHandler", &UIHandler::silhouetteHandler)
        .Field("gameOverPanel", &UIHandler::gameOverPanel)
        .Field("optionPanel", &UIHandler::optionPanel)
        .Field("emojiHandler", &UIHandler::emojiHandler)
        .Field("iconHandler", &UIHandler::iconHandler)
        .Field("progressBarPanel", &UIHandler::progressBarPanel)
        .Field("debugPanel", &UIHandler::debugPanel);
    t.Method("Restart", &UIHandler::Restart)
        .Method("EmojiFace", &UIHandler::EmojiFace)
        .Method("EnableBGM", &UIHandler::EnableBGM)
        .Method("EnableSFX", &UIHandler::EnableSFX)
        .Method("EnableVibration", &UIHandler::EnableVibration)
        .Method("EnableRewardAdsInspector", static_cast<void (UIHandler::*)(int)>(&UIHandler::EnableRewardAdsInspector))
        .Method("EnableRewardAdsInspector", static_cast<void (UIHandler::*)()>(&UIHandler::EnableRewardAdsInspector));
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The plain collect was taken: the roulette goes.
  void HideRoulette(int);
  static void SetActive(const engine::Ref<engine::Transform>& panel, bool active);

  engine::Ref<engine::TextLabel> goldText;
  engine::Ref<engine::Transform> guidePanel;
  engine::Ref<engine::Transform> goalPanel;
  engine::Ref<engine::Transform> resultPanel;
  engine::Ref<Shop::SilhouetteHandler> silhouetteHandler;
  engine::Ref<engine::Transform> gameOverPanel;
  engine::Ref<engine::Transform> optionPanel;
  engine::Ref<UI::EmojiHandler> emojiHandler;
  engine::Ref<UIFromPoolToEndRandom> iconHandler;
  engine::Ref<engine::Transform> progressBarPanel;
  engine::Ref<engine::Transform> debugPanel;
  engine::Ref<Debugging::DebugHandler> debugHandler;
  engine::Ref<Goal::RouletteStop> rouletteStop;
  engine::Ref<Goal::NormalButton_FlowOfCoins> normalButtonFlowOfCoins;
  Helper::CoroutineRunPtr goldCR;
  Helper::CoroutineRunPtr goalCR;
  Helper::CoroutineRunPtr progressionCR;
  bool isProgressionRouted = false;
  bool isGoldSubscribed = false;
};

}  // namespace Tavo::HyperCasualGame::UI
