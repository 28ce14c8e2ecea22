#include "shop/ShopButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Shop {

void ShopButtonHandler::Bought(engine::Sprite* boughtSprite) {
  if (priceText) priceText->SetText("");
  if (priceImage) priceImage->gameObject().SetActive(false);
  if (coinImage) coinImage->gameObject().SetActive(false);
  if (buttonImage) buttonImage->SetSprite(boughtSprite);
  isOwned = true;
  ShowWearHint();
}

void ShopButtonHandler::ShowWearHint() {
  // An owned skin says what a press does with it, unless it is the one worn.
  if (wearImage) wearImage->gameObject().SetActive(isOwned && !IsEquipped());
}

void ShopButtonHandler::ForSale(engine::Sprite* sprite, const std::string& price, bool isAffordable) {
  if (buttonImage) buttonImage->SetSprite(sprite);
  if (priceImage) {
    priceImage->gameObject().SetActive(true);
    // Green when the gold is enough, grey when it is not; both dark enough for the white price.
    priceImage->SetColor(isAffordable ? engine::Color(0.12f, 0.5f, 0.2f, 1) : engine::Color(0.36f, 0.39f, 0.46f, 1));
  }
  if (priceText) priceText->SetText(price);
  isOwned = false;
  ShowWearHint();
}

void ShopButtonHandler::Equip() {
  if (equipImage) equipImage->gameObject().SetActive(true);
  ShowWearHint();
}

void ShopButtonHandler::Unequip() {
  if (equipImage) equipImage->gameObject().SetActive(false);
  ShowWearHint();
}

// Without a mark object this is false, even after Equip.
bool ShopButtonHandler::IsEquipped() const { return equipImage && equipImage->gameObject().activeSelf(); }

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::ShopButtonHandler)
