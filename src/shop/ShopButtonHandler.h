#pragma once
// The view of one skin button: the skin's picture, its name, the price with the coin icon, the
// "TAP TO WEAR" of an owned skin not worn, and the mark of the equipped skin.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::Shop {

class ShopButtonHandler : public engine::MonoBehaviour {
 public:
  engine::Button* Button() const { return button.get(); }
  engine::Image* ButtonImage() const { return buttonImage.get(); }
  engine::TextLabel* ButtonText() const { return buttonText.get(); }
  engine::Image* PriceImage() const { return priceImage.get(); }
  engine::TextLabel* PriceText() const { return priceText.get(); }
  engine::Image* CoinImage() const { return coinImage.get(); }
  engine::Image* EquipImage() const { return equipImage.get(); }

  // The owned face: no price, the owned picture.
  void Bought(engine::Sprite* boughtSprite);
  // The face of a skin for sale: its price, light when the gold reaches it and dim when not.
  void ForSale(engine::Sprite* sprite, const std::string& price, bool isAffordable);
  void Equip();
  void Unequip();
  bool IsEquipped() const;

  static void Reflect(engine::TypeInfo<ShopButtonHandler>& t) {
    t.Field("button", &ShopButtonHandler::button)
        .Field("buttonImage", &ShopButtonHandler::buttonImage)
        .Field("buttonText", &ShopButtonHandler::buttonText)
        .Field("priceImage", &ShopButtonHandler::priceImage)
        .Field("priceText", &ShopButtonHandler::priceText)
        .Field("coinImage", &ShopButtonHandler::coinImage)
        .Field("equipImage", &ShopButtonHandler::equipImage)
        .Field("wearImage", &ShopButtonHandler::wearImage);
  }

 private:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::TextLabel> buttonText;
  engine::Ref<engine::Image> priceImage;
  engine::Ref<engine::TextLabel> priceText;
  engine::Ref<engine::Image> coinImage;
  engine::Ref<engine::Image> equipImage;
  engine::Ref<engine::Image> wearImage;
  bool isOwned = false;

  void ShowWearHint();
};

}  // namespace Tavo::HyperCasualGame::Shop
