#pragma once
// One shop page: builds a button per skin of its layout from its first child, refreshes their
// faces each time it is shown, and buys, unlocks or equips on a press.
#include <map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinDefinition.h"
#include "shop/SkinGroupType.h"
#include "shop/SkinSelect.h"

namespace Tavo::HyperCasualGame {
class IGameManager;
}
namespace Tavo::HyperCasualGame::Shop {
class ShopHandler;
class ShopButtonHandler;
}  // namespace Tavo::HyperCasualGame::Shop

namespace Tavo::HyperCasualGame::Shop {

class SkinSelection : public engine::MonoBehaviour {
 public:
  using SkinType = Character::Skin::SkinType;

  Shop::SkinGroupType SkinGroupType() const { return skinGroupType; }
  const std::vector<engine::Ref<Shop::ShopButtonHandler>>& ShopButtonHandlerList() const {
    return shopButtonHandlerList;
  }

  // Every button pressable again, none marked as equipped.
  void EnableInteractiveButton();
  // Reloads the owned flags, then the equipped mark, the reward page's unlocked buttons and
  // every button's face.
  void LoadBoughtSkinsAndHandleUI();
  void ButtonPressed(SkinType skinType, Shop::ShopButtonHandler* handler);

  static void Reflect(engine::TypeInfo<SkinSelection>& t) {
    t.Field("skinGroupType", &SkinSelection::skinGroupType)
        .Field("columns", &SkinSelection::columns)
        .Field("spacing", &SkinSelection::spacing);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool IsRewardPage() const;
  // Places the button of position `index` in the page's grid.
  void LayOut(engine::GameObject& button, int index) const;
  bool IsOwned(SkinType skinType) const;
  Shop::ShopHandler* Shop() const;
  void ActivateEquippedButton();
  void EquipUISkinType(const Shop::SkinSelect* layout, SkinType skinType, bool isButton);
  void HandleRewardSkinPage();
  void SetValuesForButtons();
  void DeactiveButtonsAndEquipSkin(SkinType skinType, Shop::ShopButtonHandler* handler);
  void RewardSkinButtonPressed(SkinType skinType, Shop::ShopButtonHandler* handler);

  Shop::SkinGroupType skinGroupType = Shop::SkinGroupType::Default;
  std::vector<engine::Ref<Shop::ShopButtonHandler>> shopButtonHandlerList;
  const std::map<SkinType, bool>* skinBoughtDictionary = nullptr;
  engine::Ref<IGameManager> gm;
  engine::Ref<Character::Skin::SkinDefinition> skinDefinition;
  engine::Ref<Shop::SkinSelect> skinSelect;
  bool isBuilt = false;
  int columns = 3;
  float spacing = 30.0f;
};

}  // namespace Tavo::HyperCasualGame::Shop
