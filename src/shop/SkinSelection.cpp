#include "shop/SkinSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "roles/IGameManager.h"
#include "helper/StringHelper.h"
#include "roles/IRemoteService.h"
#include "roles/IUIHandler.h"
#include "shop/ShopButtonHandler.h"
#include "shop/ShopHandler.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

using Character::Skin::SkinInfo;
using Group = Shop::SkinGroupType;

void SkinSelection::LayOut(engine::GameObject& button, int index) const {
  // A grid of `columns` from the page's top, centred, in the template's own size.
  auto* rect = button.GetComponent<engine::RectTransform>();
  // Zero columns would make the modulo and division below divide by zero.
  if (!rect || columns <= 0) return;
  const engine::Vector2 size = rect->sizeDelta();
  const int count = skinSelect ? static_cast<int>(skinSelect->SkinTypeList().size()) : 1;
  // A page with fewer skins than columns is centred on its own count: 2 skins in 3 columns sit
  // half a step left and right of the template.
  const int inRow = std::min(columns, count);
  const int column = index % columns, row = index / columns;
  // From where the template sits, which is the grid's first row.
  const engine::Vector2 origin = rect->anchoredPosition();
  // With 3 columns, a width of 200 and a spacing of 30, columns 0, 1 and 2 land at origin.x - 230,
  // origin.x and origin.x + 230. A shorter last row uses the same offsets, so it fills from the
  // left.
  const float x = origin.x + (column - (inRow - 1) * 0.5f) * (size.x + spacing);
  const float y = origin.y - row * (size.y + spacing);
  rect->SetAnchoredPosition({x, y});
}

Shop::ShopHandler* SkinSelection::Shop() const { return gm ? gm->Found<Shop::ShopHandler>() : nullptr; }

bool SkinSelection::IsRewardPage() const {
  return skinGroupType != Group::Default && skinGroupType != Group::Cola;
}

// A skin missing from the map counts as not owned, and so does every skin before the first load.
bool SkinSelection::IsOwned(SkinType skinType) const {
  if (!skinBoughtDictionary) return false;
  auto it = skinBoughtDictionary->find(skinType);
  return it != skinBoughtDictionary->end() && it->second;
}

void SkinSelection::Awake() {
  gm = IGameManager::sSingleton();
  if (!gm) return;
  if (skinGroupType == Group::Cola) gm->Found<Character::Skin::IWardrobe>()->SaveBoughtSkin(SkinType::ColaA);
  if (skinGroupType == Group::Default) gm->Found<Character::Skin::IWardrobe>()->SaveBoughtSkin(SkinType::Default);

  Shop::ShopHandler* shop = Shop();
  if (!shop) return;
  skinDefinition = shop->SkinDefinition();
  skinSelect = shop->SkinSelectOf(skinGroupType);

  if (transform().childCount() == 0) {
    engine::Log::Info("There is nothing to instantiate from!");
    return;
  }
  engine::GameObject& buttonTemplate = transform().GetChild(0).gameObject();
  if (!skinSelect || !skinDefinition) return;
  engine::Ref<SkinSelection> self(this);
  for (SkinType type : skinSelect->SkinTypeList()) {
    engine::GameObject& copy = engine::Object::Instantiate(buttonTemplate, &transform(), false);
    LayOut(copy, static_cast<int>(shopButtonHandlerList.size()));
    copy.SetActive(true);
    auto* button = copy.GetComponent<engine::Button>();
    auto* handler = copy.GetComponentInChildren<Shop::ShopButtonHandler>(true);
    shopButtonHandlerList.emplace_back(handler);
    // The press stays bound to the skin laid out here now, whatever later layouts say.
    const SkinInfo* entry = skinDefinition->GetSkinInfo(type);
    if (button && entry) {
      engine::Ref<Shop::ShopButtonHandler> view(handler);
      const SkinType bound = entry->SkinType();
      button->onClick.Subscribe([self, bound, view] {
        if (self) self->ButtonPressed(bound, view.get());
      });
    }
  }
  isBuilt = true;
}

void SkinSelection::OnEnable() { LoadBoughtSkinsAndHandleUI(); }

void SkinSelection::EnableInteractiveButton() {
  for (auto& handler : shopButtonHandlerList) {
    if (!handler) continue;
    if (handler->Button()) handler->Button()->SetInteractable(true);
    handler->Unequip();
  }
}

void SkinSelection::LoadBoughtSkinsAndHandleUI() {
  if (!gm || !isBuilt) return;
  skinBoughtDictionary = &gm->Found<Character::Skin::IWardrobe>()->LoadBoughtSkins();
  ActivateEquippedButton();
  HandleRewardSkinPage();
  SetValuesForButtons();
}

void SkinSelection::ActivateEquippedButton() {
  Shop::ShopHandler* shop = Shop();
  if (!shop) return;
  const auto* wardrobe = gm->Found<Character::Skin::IWardrobe>();
  const bool r = wardrobe->IsEquipRewardedSkin(), rc = wardrobe->IsEquipColaRewardedSkin();
  const SkinType t = wardrobe->EquippedSkinType(), tc = wardrobe->EquippedColaSkinType();
  // One card of the page at most wears the mark: the worn skin's.
  for (auto& handler : shopButtonHandlerList)
    if (handler) handler->Unequip();
  switch (skinGroupType) {
    case Group::Default:
      if (!r) EquipUISkinType(skinSelect.get(), t, true);
      else EquipUISkinType(shop->RewardSkinSelect(), t, false);
      break;
    case Group::Reward:
      if (r) EquipUISkinType(skinSelect.get(), t, true);
      break;
    case Group::Cola:
      if (!rc) EquipUISkinType(skinSelect.get(), tc, true);
      else EquipUISkinType(shop->ColaRewardSkinSelect(), tc, false);
      break;
    case Group::RewardCola:
      if (rc) EquipUISkinType(skinSelect.get(), tc, true);
      break;
    default:
      break;
  }
}

void SkinSelection::EquipUISkinType(const Shop::SkinSelect* layout, SkinType skinType, bool isButton) {
  Shop::ShopHandler* shop = Shop();
  if (!layout || !shop || !skinDefinition) return;
  const auto& list = layout->SkinTypeList();
  const std::size_t n = std::min(shopButtonHandlerList.size(), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (list[i] != skinType) continue;
    if (isButton && shopButtonHandlerList[i]) shopButtonHandlerList[i]->Equip();
    const SkinInfo* info = skinDefinition->GetSkinInfo(skinType);
    shop->EquipSkin(info ? info->Skin() : nullptr, !IsRewardPage());
    return;
  }
}

void SkinSelection::HandleRewardSkinPage() {
  if (skinGroupType != Group::Reward && skinGroupType != Group::RewardCola) return;
  int index = 0;
  float value = 0.0f;
  gm->LoadRewardProgression(index, value);
  int shown = index;
  if (skinGroupType == Group::RewardCola) {
    Shop::ShopHandler* shop = Shop();
    const auto* reward = shop ? shop->RewardSkinSelect() : nullptr;
    // The progression index runs on from the didozi rewards into the bottle rewards. With 3 didozi
    // rewards, index 4 shows 1 bottle button, while index 2 gives -1 and shows none.
    shown = index - (reward ? static_cast<int>(reward->SkinTypeList().size()) : 0);
  }
  // A reward skin shows once the progression reward has reached it.
  for (std::size_t i = 0; i < shopButtonHandlerList.size(); ++i)
    if (auto& handler = shopButtonHandlerList[i]) handler->gameObject().SetActive(static_cast<int>(i) < shown);
}

void SkinSelection::SetValuesForButtons() {
  // The faces follow the layout as it is now, position by position.
  Shop::ShopHandler* shop = Shop();
  const auto* layout = shop ? shop->SkinSelectOf(skinGroupType) : skinSelect.get();
  if (!layout || !skinDefinition) return;
  const auto& list = layout->SkinTypeList();
  // Buttons are built once but the layout is read anew, so the two lengths may differ; only
  // positions present in both are drawn.
  const std::size_t n = std::min(shopButtonHandlerList.size(), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    Shop::ShopButtonHandler* handler = shopButtonHandlerList[i].get();
    const SkinInfo* entry = skinDefinition->GetSkinInfo(list[i]);
    if (!handler || !entry) continue;
    if (handler->ButtonText()) handler->ButtonText()->SetText("");
    engine::Sprite* face = IsRewardPage() ? entry->SpriteOn() : entry->SpriteOff();
    if (handler->ButtonImage()) handler->ButtonImage()->SetSprite(face);
    if (IsOwned(entry->SkinType())) {
      handler->Bought(entry->SpriteOn());
    } else if (handler->PriceText()) {
      // The last argument tells whether the gold covers the price, equality included: 500 gold
      // passes for a price of 500, 499 does not.
      handler->ForSale(face, Helper::StringHelper::ToStringInsert(entry->Price(), " ", 3) + "<sprite=0>",
                       gm->Gold() >= entry->Price());
    }
  }
}

void SkinSelection::ButtonPressed(SkinType skinType, Shop::ShopButtonHandler* handler) {
  Shop::ShopHandler* shop = Shop();
  if (!gm || !shop || !skinDefinition) return;
  const SkinInfo* entry = skinDefinition->GetSkinInfo(skinType);
  if (!entry) return;
  skinBoughtDictionary = &gm->Found<Character::Skin::IWardrobe>()->LoadBoughtSkins();
  if (IsOwned(skinType)) {
    DeactiveButtonsAndEquipSkin(skinType, handler);
    return;
  }
  if (IsRewardPage()) {
    RewardSkinButtonPressed(skinType, handler);
  } else if (shop->IsTryBuy(skinType, entry->Price())) {
    // Buying does not equip: a second press does, as the card's "TAP TO WEAR" says.
    LoadBoughtSkinsAndHandleUI();
  }
  // The preview shows the card last pressed, bought or not, over the skin worn.
  shop->Update3DModel(entry->Skin());
}

void SkinSelection::DeactiveButtonsAndEquipSkin(SkinType skinType, Shop::ShopButtonHandler* handler) {
  for (auto& h : shopButtonHandlerList)
    if (h) h->Unequip();
  if (handler) handler->Equip();
  switch (skinGroupType) {
    case Group::Default: gm->Found<Character::Skin::IWardrobe>()->EquipSkin(skinType, false, true); break;
    case Group::Reward: gm->Found<Character::Skin::IWardrobe>()->EquipSkin(skinType, true, true); break;
    case Group::Cola: gm->Found<Character::Skin::IWardrobe>()->EquipColaSkin(skinType, false, true); break;
    case Group::RewardCola: gm->Found<Character::Skin::IWardrobe>()->EquipColaSkin(skinType, true, true); break;
    default: break;
  }
  const SkinInfo* entry = skinDefinition ? skinDefinition->GetSkinInfo(skinType) : nullptr;
  if (Shop::ShopHandler* shop = Shop()) shop->EquipSkin(entry ? entry->Skin() : nullptr, !IsRewardPage());
}

void SkinSelection::RewardSkinButtonPressed(SkinType skinType, Shop::ShopButtonHandler* handler) {
  // No rewarded ad to show: the press does nothing.
  HyperCasualGame::IUIHandler* ui = gm ? gm->UIHandler() : nullptr;
  if (!ui) return;
  engine::Ref<SkinSelection> self(this);
  engine::Ref<Shop::ShopButtonHandler> view(handler);
  ui->EnableRewardAds(0, [self, skinType, view] {
    if (!self || !self->gm) return;
    Shop::ShopHandler* shop = self->Shop();
    if (!shop) return;
    if (auto* remote = HyperCasualGame::IRemoteService::sSingleton())
      remote->ABTestCustomEventBool("Reward", remote->RewardButtonPressed_EndOfStageInShop());
    // A reward costs nothing: the purchase always goes through and sends its events.
    shop->IsTryBuy(skinType, 0);
    self->LoadBoughtSkinsAndHandleUI();
    self->DeactiveButtonsAndEquipSkin(skinType, view.get());
  });
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::SkinSelection)
