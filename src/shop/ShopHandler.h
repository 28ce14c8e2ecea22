#pragma once
// The shop: the skin catalogue, the page layouts, the progression reward's unlock order, the 3D
// preview of the skin last equipped and the purchase rule. Open only while a stage waits for
// its first tap.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinDefinition.h"
#include "shop/SkinGroupType.h"
#include "shop/SkinSelect.h"
#include "shop/SkinSelection.h"

namespace Tavo::HyperCasualGame::Shop {

class ShopHandler : public engine::MonoBehaviour {
 public:
  using SkinType = Character::Skin::SkinType;
  using SkinGroupType = Shop::SkinGroupType;

  Character::Skin::SkinDefinition* SkinDefinition() const { return skinDefinition.get(); }
  Shop::SkinSelect* UnlockSkinSelect() const { return unlockSkinSelect.get(); }
  Shop::SkinSelect* SkinSelect() const { return skinSelect.get(); }
  Shop::SkinSelect* RewardSkinSelect() const { return rewardSkinSelect.get(); }
  Shop::SkinSelect* ColaSkinSelect() const { return colaSkinSelect.get(); }
  Shop::SkinSelect* ColaRewardSkinSelect() const { return colaRewardSkinSelect.get(); }
  // The layout of one page; null for the unlock order's group or an unknown one.
  Shop::SkinSelect* SkinSelectOf(SkinGroupType group) const;
  const std::map<SkinType, bool>& SkinBoughtDictionary() const { return *skinBoughtDictionary; }
  engine::Transform* ExclamationMark() const { return exclamationMark.get(); }
  engine::Transform* ThreeDDidoziParent() const { return threeDDidoziParent.get(); }
  // The skins the progression reward unlocks, in order; none without an unlock order.
  int UnlockSkinCount() const;

  // Shows the mark when some skin not yet bought costs at most the gold.
  void HandleExclamationMark();
  bool IsMoreGoldThanLowestUnBoughtSkin();
  // Takes the price and records the skin as bought; false, changing nothing, when the gold is
  // short.
  bool IsTryBuy(SkinType skinType, int price);
  // New prices from the remote JSON form; text that cannot be read changes nothing, logs one
  // line and gives false.
  bool UpdateSkinDefinitionPrice(const std::string& s);
  // A new layout (or unlock order) for one group from the remote JSON form.
  void UpdateSkinSelect(const std::string& s, SkinGroupType skinGroupType);
  // Clears the equipped marks of the other kind of page and shows `spawnNewTrans` in the preview.
  void EquipSkin(engine::Transform* spawnNewTrans, bool isNormalSkin);
  // The gold pages sorted by price, cheapest first.
  void SortSkinDefinition();
  static void UpdatePrice(Character::Skin::SkinDefinition& currentSkinDefinition,
                          const Character::Skin::SkinDefinition& newDefinition);
  void UpdateButtonContent(bool isNormalSkin);
  void Update3DModel(engine::Transform* spawnNewTrans);

  static void Reflect(engine::TypeInfo<ShopHandler>& t) {
    t.Field("skinDefinition", &ShopHandler::skinDefinition)
        .Field("unlockSkinSelect", &ShopHandler::unlockSkinSelect)
        .Field("skinSelect", &ShopHandler::skinSelect)
        .Field("rewardSkinSelect", &ShopHandler::rewardSkinSelect)
        .Field("colaSkinSelect", &ShopHandler::colaSkinSelect)
        .Field("colaRewardSkinSelect", &ShopHandler::colaRewardSkinSelect)
        .Field("exclamationMark", &ShopHandler::exclamationMark)
        .Field("threeDDidoziParent", &ShopHandler::threeDDidoziParent)
        .Field("normalSkinContent", &ShopHandler::normalSkinContent)
        .Field("rewardSkinContent", &ShopHandler::rewardSkinContent)
        .Field("colaSkinContent", &ShopHandler::colaSkinContent)
        .Field("colaRewardSkinContent", &ShopHandler::colaRewardSkinContent);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::AssetRef<Character::Skin::SkinDefinition> skinDefinition;
  engine::AssetRef<Shop::SkinSelect> unlockSkinSelect;
  engine::AssetRef<Shop::SkinSelect> skinSelect;
  engine::AssetRef<Shop::SkinSelect> rewardSkinSelect;
  engine::AssetRef<Shop::SkinSelect> colaSkinSelect;
  engine::AssetRef<Shop::SkinSelect> colaRewardSkinSelect;
  engine::Ref<engine::Transform> exclamationMark;
  engine::Ref<engine::Transform> threeDDidoziParent;
  engine::Ref<Shop::SkinSelection> normalSkinContent;
  engine::Ref<Shop::SkinSelection> rewardSkinContent;
  engine::Ref<Shop::SkinSelection> colaSkinContent;
  engine::Ref<Shop::SkinSelection> colaRewardSkinContent;
  // The save handler's map, refilled from the store by every reload of the owned flags.
  const std::map<SkinType, bool>* skinBoughtDictionary = &kNoneBought;
  static inline const std::map<SkinType, bool> kNoneBought{};
  int previewGeneration = 0;
  // Layouts received from the remote values: this stage's own, freed with the shop.
  std::vector<engine::Ref<Shop::SkinSelect>> receivedSelects;
};

}  // namespace Tavo::HyperCasualGame::Shop
