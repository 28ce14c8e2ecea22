#pragma once
// The debug switches of the build and the keyboard shortcuts for trying a stage on a desktop:
// up arrow reaches the goal, 1, 2 and 3 add 1, 10 or 100 didozi, space swells the bottle. The
// shortcuts work whether or not debug mode is on; debug mode shows the debug panel and the ad
// debugging tools.
//
// The UI, the ads and the options menu read these switches, so this handler sits below them and
// below the character and the goal: what it cannot reach itself it raises as events, and whoever
// owns the target listens (the UI handler and the ad debug panel to debug mode, the game manager
// to the didozi and bottle shortcuts).
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Debugging {

class DebugHandler : public engine::MonoBehaviour {
 public:
  bool IsEnableDebug() const { return isEnableDebug; }
  bool IsEnableAdsDebug() const { return isEnableAdsDebug; }
  // Switches debug mode and the ads' debug information on for the rest of the stage.
  void EnableDebug();

  engine::Event<>& OnEnableDebugEvent() { return onEnableDebugEvent; }
  // (didozi to add) on 1, 2 or 3.
  engine::Event<int>& OnCollectCoinKeyEvent() { return onCollectCoinKeyEvent; }
  // On space: the bottle swells and shrinks back.
  engine::Event<>& OnBottleKeyEvent() { return onBottleKeyEvent; }

  static void Reflect(engine::TypeInfo<DebugHandler>& t) {
    t.Field("isCursor", &DebugHandler::isCursor)
        .Field("isEnableDebug", &DebugHandler::isEnableDebug)
        .Field("isEnableAdsDebug", &DebugHandler::isEnableAdsDebug);
    t.Method("EnableDebug", &DebugHandler::EnableDebug);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool isCursor = true;
  bool isEnableDebug = false;
  bool isEnableAdsDebug = false;
  engine::Event<> onEnableDebugEvent;
  engine::Event<int> onCollectCoinKeyEvent;
  engine::Event<> onBottleKeyEvent;
};

}  // namespace Tavo::HyperCasualGame::Debugging
