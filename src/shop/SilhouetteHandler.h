#pragma once
// The progression-reward panel: after each won stage the next reward skin's picture fills its
// black silhouette a share further; when full it says "UNLOCKED!" and offers the skin for a
// rewarded ad, or lets the player go on without it.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "helper/CoroutineRun.h"
#include "shop/SkinSelect.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Shop {

class SilhouetteHandler : public engine::MonoBehaviour {
 public:
  bool IsPressedReward() const { return isPressedReward; }
  bool IsPressedButton() const { return isPressedButton; }
  engine::Event<>& OnButtonPress() { return onButtonPress; }
  Character::Skin::SkinType SkinType() const { return skinType; }
  int CurrentIndex() const { return currentIndex; }
  float CurrentValue() const { return currentValue; }

  // Leaves the panel; with `isGetReward` the skin is given and equipped for the next stages.
  void NextStage(bool isGetReward);
  // Adds this stage's share, saves it, and animates the picture and the percentage.
  void UpdateFill();

  static void Reflect(engine::TypeInfo<SilhouetteHandler>& t) {
    t.Field("increaseByZeroToOne", &SilhouetteHandler::increaseByZeroToOne)
        .Field("duration", &SilhouetteHandler::duration)
        .Field("silhouetteImage", &SilhouetteHandler::silhouetteImage)
        .Field("overlayImage", &SilhouetteHandler::overlayImage)
        .Field("getButton", &SilhouetteHandler::getButton)
        .Field("noButton", &SilhouetteHandler::noButton)
        .Field("haloEffect", &SilhouetteHandler::haloEffect)
        .Field("titleText", &SilhouetteHandler::titleText)
        .Field("percentageText", &SilhouetteHandler::percentageText);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowButtons(bool show);
  float increaseByZeroToOne = 0.25f;
  float duration = 0.25f;
  engine::Ref<engine::Image> silhouetteImage;
  engine::Ref<engine::Image> overlayImage;
  engine::Ref<engine::Transform> getButton;
  engine::Ref<engine::Transform> noButton;
  engine::Ref<engine::Transform> haloEffect;
  engine::Ref<engine::TextLabel> titleText;
  engine::Ref<engine::TextLabel> percentageText;
  bool isPressedReward = false;
  bool isPressedButton = false;
  engine::Event<> onButtonPress;
  engine::Ref<Shop::SkinSelect> rewardSkinSelect;
  Character::Skin::SkinType skinType = Character::Skin::SkinType::Default;
  int currentIndex = 0;
  float currentValue = 0.0f;
  Helper::CoroutineRunPtr fillCR;
  Helper::CoroutineRunPtr countCR;
  Helper::CoroutineRunPtr waitCR;
};

}  // namespace Tavo::HyperCasualGame::Shop
