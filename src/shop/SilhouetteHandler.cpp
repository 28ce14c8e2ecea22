#include "shop/SilhouetteHandler.h"

#include <string>

#include "audio/AudioHandler.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "roles/IRemoteService.h"
#include "roles/IUIHandler.h"
#include "shop/ShopHandler.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

using Helper::CoroutineHelper;

namespace {
void Show(const engine::Ref<engine::Transform>& t, bool on) {
  if (t) t->gameObject().SetActive(on);
}
}  // namespace

void SilhouetteHandler::Start() {
  IGameManager* gm = IGameManager::sSingleton();
  Shop::ShopHandler* shop = gm ? gm->Found<Shop::ShopHandler>() : nullptr;
  rewardSkinSelect = shop ? shop->UnlockSkinSelect() : nullptr;
  if (gm) gm->LoadRewardProgression(currentIndex, currentValue);
  Show(getButton, false);
  Show(noButton, false);
  Show(haloEffect, false);
  const auto* catalogue = shop ? shop->SkinDefinition() : nullptr;
  if (rewardSkinSelect && catalogue && currentIndex >= 0 &&
      currentIndex < static_cast<int>(rewardSkinSelect->SkinTypeList().size())) {
    skinType = rewardSkinSelect->SkinTypeList()[static_cast<std::size_t>(currentIndex)];
    if (const auto* info = catalogue->GetSkinInfo(skinType)) {
      if (silhouetteImage) silhouetteImage->SetSprite(info->SpriteBlack());
      if (overlayImage) {
        overlayImage->SetSprite(info->SpriteOffNoButton());
        overlayImage->SetFillAmount(currentValue);
      }
    }
    if (percentageText) percentageText->SetText(std::to_string(static_cast<int>(currentValue * 100)) + "%");
  }
  engine::Ref<SilhouetteHandler> self(this);
  // The panel takes one choice: the no button goes on without the skin; the get button takes
  // it through a rewarded ad (without an ad it does nothing), and both buttons are gone while
  // the ad runs, back only if it was closed before it paid.
  if (auto* no = noButton ? noButton->gameObject().GetComponent<engine::Button>() : nullptr)
    no->onClick.Subscribe([self] {
      if (!self || self->isPressedButton) return;
      self->ShowButtons(false);
      self->NextStage(false);
    });
  if (auto* get = getButton ? getButton->gameObject().GetComponent<engine::Button>() : nullptr)
    get->onClick.Subscribe([self] {
      IGameManager* gm = IGameManager::sSingleton();
      IUIHandler* ui = gm ? gm->UIHandler() : nullptr;
      if (!self || self->isPressedButton || !ui) return;
      auto pay = [self] {
        if (self) self->NextStage(true);
      };
      auto forfeit = [self] {
        if (self) self->ShowButtons(true);
      };
      if (!ui->EnableRewardAds(0, pay, forfeit)) return;
      self->ShowButtons(false);
      if (auto* remote = HyperCasualGame::IRemoteService::sSingleton())
        remote->ABTestCustomEventBool("Reward", remote->RewardButtonPressed_EndOfStageInShop());
    });
  waitCR = CoroutineHelper::WaitFor(1.0f, [self] {
    if (self) self->UpdateFill();
  });
}

void SilhouetteHandler::OnDestroy() {
  // The picture and the count run side by side, while `waitCR` holds the delay started last,
  // either the one from Start or the one after the count.
  for (auto* cr : {&fillCR, &countCR, &waitCR})
    if (*cr) (*cr)->StopCoroutine();
}

void SilhouetteHandler::UpdateFill() {
  const float fill = overlayImage ? overlayImage->fillAmount() : currentValue;
  // Works in whole percent. From 0.5 with a share of 0.25, start is 50, end is 75 and 0.75 is
  // saved; from 0.75, end reaches 100, so the next index is saved with 0.
  const int start = static_cast<int>(fill * 100);
  int end = start + static_cast<int>(increaseByZeroToOne * 100);
  currentValue = end / 100.0f;
  if (end >= 100) {
    // The excess is dropped and not carried to the next skin: 80 plus 25 stops at 100, and the
    // next skin begins at 0.
    end = 100;
    currentIndex += 1;
    currentValue = 0.0f;
  }
  // Saved before the animation: a skin reached is unlocked in the order whatever the player picks.
  if (IGameManager* gm = IGameManager::sSingleton()) gm->SaveRewardProgression(currentIndex, currentValue);

  engine::Ref<SilhouetteHandler> self(this);
  if (fillCR) fillCR->StopCoroutine();
  fillCR = CoroutineHelper::LerpWithinSeconds<float>(fill, fill + increaseByZeroToOne, duration, [self](float v) {
    if (self && self->overlayImage) self->overlayImage->SetFillAmount(v);
  });
  if (countCR) countCR->StopCoroutine();
  countCR = CoroutineHelper::LerpWithinSeconds<int>(
      start, end, duration,
      [self](int v) {
        if (self && self->percentageText) self->percentageText->SetText(std::to_string(v) + "%");
      },
      [self, end] {
        // Reached when the count has finished, and decides how the panel goes on. It tests the
        // captured `end` because `currentValue` is already back at 0 for a full skin.
        if (!self) return;
        if (end < 100) {
          self->waitCR = CoroutineHelper::WaitFor(1.0f, [self] {
            if (!self) return;
            self->isPressedButton = true;
            self->onButtonPress.Invoke();
          });
          return;
        }
        Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::UnlockClip);
        if (self->titleText) self->titleText->SetText("UNLOCKED!");
        if (self->percentageText) self->percentageText->SetText("");
        Show(self->getButton, true);
        Show(self->noButton, true);
        Show(self->haloEffect, true);
      });
}

void SilhouetteHandler::ShowButtons(bool show) {
  Show(getButton, show);
  Show(noButton, show);
}

void SilhouetteHandler::NextStage(bool isGetReward) {
  // One way on: a second press, or a reward paid after the other button, changes nothing.
  if (isPressedButton) return;
  if (isGetReward) {
    isPressedReward = true;
    if (IGameManager* gm = IGameManager::sSingleton()) {
      gm->Found<Character::Skin::IWardrobe>()->SaveBoughtSkin(skinType);
      // Worn from the next stage on: this stage keeps its look.
      if (Character::Skin::IsColaSkin(skinType)) gm->Found<Character::Skin::IWardrobe>()->EquipColaSkin(skinType, true, false);
      else gm->Found<Character::Skin::IWardrobe>()->EquipSkin(skinType, true, false);
    }
  }
  isPressedButton = true;
  onButtonPress.Invoke();
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::SilhouetteHandler)
