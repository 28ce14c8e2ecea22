#pragma once
// The game's screen-space panels: the guide before the first tap, the goal banner, the result
// screen, the game-over panel and the routing to the progression reward.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Minigame {
class RouletteStop;
}

namespace Tavo::HyperCasualGame::UI {

class SilhouetteHandler;
class UIFromPoolToEndRandom;
class NormalButton_FlowOfCoins;

class UIHandler : public engine::MonoBehaviour {
 public:
  UI::SilhouetteHandler* SilhouetteHandler() const;
  UIFromPoolToEndRandom* IconHandler() const;
  Minigame::RouletteStop* MinigameRouletteStop() const;
  NormalButton_FlowOfCoins* NormalButtonFlowOfCoins() const;

  void EnableGuidePanel(bool isEnable);
  // The goal banner, for 2 seconds.
  void GoalScreen();
  void ResutlScreen(int coinCount);
  void GameOver();
  // The end of the coin flight then opens the progression panel instead of the next stage.
  void SetToProgressionRewardSkins();
  void EnableProgressionRewardSkinPanel();
  // Shows a rewarded ad (or, in debug mode, grants without one) and pays `value` gold half a
  // second later; false when no ad could be shown.
  bool EnableRewardAds(int value);

  static void Reflect(engine::TypeInfo<UIHandler>& t) {
    t.Field("guidePanel", &UIHandler::guidePanel)
        .Field("goalPanel", &UIHandler::goalPanel)
        .Field("resultPanel", &UIHandler::resultPanel)
        .Field("silhouetteHandler", &UIHandler::silhouetteHandler)
        .Field("gameOverPanel", &UIHandler::gameOverPanel)
        .Field("optionPanel", &UIHandler::optionPanel)
        .Field("iconHandler", &UIHandler::iconHandler)
        .Field("progressBarPanel", &UIHandler::progressBarPanel);
  }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  static void SetActive(const engine::Ref<engine::Transform>& panel, bool active);

  engine::Ref<engine::Transform> guidePanel;
  engine::Ref<engine::Transform> goalPanel;
  engine::Ref<engine::Transform> resultPanel;
  engine::Ref<UI::SilhouetteHandler> silhouetteHandler;
  engine::Ref<engine::Transform> gameOverPanel;
  engine::Ref<engine::Transform> optionPanel;
  engine::Ref<UIFromPoolToEndRandom> iconHandler;
  engine::Ref<engine::Transform> progressBarPanel;
  engine::Ref<Minigame::RouletteStop> rouletteStop;
  engine::Ref<NormalButton_FlowOfCoins> normalButtonFlowOfCoins;
  Helper::CoroutineRunPtr goalCR;
  Helper::CoroutineRunPtr progressionCR;
  bool isProgressionRouted = false;
};

}  // namespace Tavo::HyperCasualGame::UI
