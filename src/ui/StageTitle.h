#pragma once
// "STAGE N" across the screen while the stage waits for its first tap: the number a player
// reads at a glance. Gone the moment play begins.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::UI {

class StageTitle : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<StageTitle>& t) { t.Field("label", &StageTitle::label); }

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::TextLabel> label;
  bool shown = true;
  int shownStage = -1;
};

}  // namespace Tavo::HyperCasualGame::UI
