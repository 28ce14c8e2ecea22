#pragma once
// The result screen's plain collect button: shows the stage's coins and pays what its label says.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::Goal {

class NormalButton_FlowOfCoins : public engine::MonoBehaviour {
 public:
  engine::Event<int>& OnFlowOfCoinsEvent() { return onFlowOfCoinsEvent; }
  engine::TextLabel* Tmp() const { return tmp.get(); }
  // Paid out already on this result screen.
  bool IsCollected() const { return collected; }

  void Initialize(int coinCount);
  // The button's press; it pays once per result screen, however often it is tapped while the
  // coins fly.
  void FlowOfCoinsEvent();

  static void Reflect(engine::TypeInfo<NormalButton_FlowOfCoins>& t) { t.Field("tmp", &NormalButton_FlowOfCoins::tmp); }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::TextLabel> tmp;
  engine::Event<int> onFlowOfCoinsEvent;
  bool collected = false;
};

}  // namespace Tavo::HyperCasualGame::Goal
