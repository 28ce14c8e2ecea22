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
    // Green when the gold is enough, grey when it is not.
    priceImage->SetColor(isAffordable ? engine::Color(0.27f, 0.75f, 0.33f, 1) : engine::Color(0.45f, 0.48f, 0.56f, 1));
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

bool ShopButtonHandler::IsEquipped() const { return equipImage && equipImage->gameObject().activeSelf(); }

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::ShopButtonHandler)
