#include "setting/OptionSelection.h"

#include "debugging/DebugHandler.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "helper/ListExtensions.h"
#include "roles/IAdService.h"

namespace Tavo::HyperCasualGame::Setting {

void OptionSelection::Start() {
  imageList.clear();
  for (engine::Image* image : GetComponentsInChildren<engine::Image>()) imageList.emplace_back(image);
  ResetPosition(true, 0.0f, 0.0f, false);
  // Drawn last, the main button stays on top of the options sliding out from under it.
  if (mainButton) mainButton->SetAsLastSibling();
}

void OptionSelection::ToggleMenu() {
  const bool wasOpen = isExpanded;
  isExpanded = !isExpanded;
  // Closing passes home, alpha 0 and no background; opening passes spread out, alpha 1 and
  // background on.
  ResetPosition(wasOpen, wasOpen ? 0.0f : 1.0f, fadeDuration, !wasOpen);
  if (isInGameDebugAbility) HandleDebugGimmick();
}

void OptionSelection::ResetPosition(bool isResetPos, float toAlpha, float duration, bool isEnableBg) {
  // A fade still running from the last toggle would otherwise pull the alpha against the new one.
  Helper::ListExtensions::StopAllCoroutineRun(crList);
  crList.clear();
  const engine::Vector3 home = mainButton ? mainButton->localPosition() : engine::Vector3::zero;
  for (std::size_t i = 0; i < imageList.size(); ++i) {
    engine::Image* image = imageList[i].get();
    if (!image) continue;
    engine::Transform* parent = image->transform().parent();
    if (!parent || parent == mainButton.get()) continue;
    // The offset uses the index in imageList, and skipped images still take up theirs: with a
    // spacing of (0, -100), the image at index 2 goes 200 below the main button.
    const engine::Vector3 to =
        isResetPos ? home : home + engine::Vector3(spacing.x, spacing.y, 0.0f) * static_cast<float>(i);
    engine::Tween::KillAll(*parent);
    engine::Tween::MoveLocal(*parent, to, easeDuration, ease);
    crList.push_back(Helper::CoroutineHelper::FadeTo(*image, toAlpha, duration));
  }
  if (bgTrans) bgTrans->gameObject().SetActive(isEnableBg);
  if (mainButton) {
    engine::Tween::KillAll(*mainButton);
    // Starting again from zero makes each toggle the same half turn, even when it interrupts the
    // last one.
    mainButton->SetLocalEulerAngles(engine::Vector3::zero);
    engine::Tween::RotateLocal(*mainButton, {0.0f, 0.0f, -180.0f}, mainButtonRotationDuration, mainButtonEase);
  }
}

void OptionSelection::HandleDebugGimmick() {
  // Counted only before the first tap of a stage, so that no press in play unlocks anything.
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || gm->GameState() != GameState::StageStart) return;
  ++pressedCount;
  if (pressDebugCR) pressDebugCR->StopCoroutine();
  engine::Ref<OptionSelection> self(this);
  pressDebugCR = Helper::CoroutineHelper::WaitFor(pressedTimer, [self] {
    if (self) self->pressedCount = 0;
  });
  if (pressedCount < pressedTotal) return;
  if (Debugging::DebugHandler* debug = gm->Found<Debugging::DebugHandler>()) debug->EnableDebug();
  if (HyperCasualGame::IAdService* ads = gm->AdServiceInit()) ads->ShowMediationDebugger();
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::OptionSelection)
