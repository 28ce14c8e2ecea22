#pragma once
// The progression-reward panel: fills a skin's silhouette over several stages and hands control
// back with its button.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::UI {

class SilhouetteHandler : public engine::MonoBehaviour {
 public:
  bool IsPressedReward() const { return isPressedReward; }
  bool IsPressedButton() const { return isPressedButton; }
  engine::Event<>& OnButtonPress() { return onButtonPress; }

  // Hands control back: `isReward` when the skin was taken through the rewarded ad.
  void NextStage(bool isReward);

  static void Reflect(engine::TypeInfo<SilhouetteHandler>&) {}

 private:
  bool isPressedReward = false;
  bool isPressedButton = false;
  engine::Event<> onButtonPress;
};

}  // namespace Tavo::HyperCasualGame::UI
