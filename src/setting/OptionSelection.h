#pragma once
// The options menu: the main button (the gear) opens and closes it; open, each option button
// slides out from the main button to its place (spacing apart) and fades in, over a background;
// closed, they slide back under the main button and fade out. The main button turns as it
// toggles.
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Setting {

class OptionSelection : public engine::MonoBehaviour {
 public:
  bool IsExpanded() const { return isExpanded; }

  // The main button's press.
  void ToggleMenu();
  void ResetPosition(bool isResetPos, float toAlpha = 0.0f, float duration = 0.0f, bool isEnableBg = false);
  // The hidden developer gesture: counts presses of the main button.
  void HandleDebugGimmick();

  static void Reflect(engine::TypeInfo<OptionSelection>& t) {
    t.Field("bgTrans", &OptionSelection::bgTrans)
        .Field("mainButton", &OptionSelection::mainButton)
        .Field("fadeDuration", &OptionSelection::fadeDuration)
        .Field("spacing", &OptionSelection::spacing)
        .Field("ease", &OptionSelection::ease)
        .Field("easeDuration", &OptionSelection::easeDuration)
        .Field("mainButtonEase", &OptionSelection::mainButtonEase)
        .Field("mainButtonRotationDuration", &OptionSelection::mainButtonRotationDuration)
        .Field("isInGameDebugAbility", &OptionSelection::isInGameDebugAbility)
        .Field("pressedTotal", &OptionSelection::pressedTotal)
        .Field("pressedTimer", &OptionSelection::pressedTimer);
    t.Method("ToggleMenu", &OptionSelection::ToggleMenu);
  }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Transform> bgTrans;
  engine::Ref<engine::Transform> mainButton;
  float fadeDuration = 0.2f;
  engine::Vector2 spacing;
  engine::Ease ease = engine::Ease::OutBack;
  float easeDuration = 0.5f;
  engine::Ease mainButtonEase = engine::Ease::OutQuad;
  float mainButtonRotationDuration = 0.2f;
  bool isInGameDebugAbility = false;
  std::vector<engine::Ref<engine::Image>> imageList;
  bool isExpanded = false;
  int pressedCount = 0;
  int pressedTotal = 10;
  float pressedTimer = 2.0f;
  Helper::CoroutineRunPtr pressDebugCR;
  std::vector<Helper::CoroutineRunPtr> crList;
};

}  // namespace Tavo::HyperCasualGame::Setting
