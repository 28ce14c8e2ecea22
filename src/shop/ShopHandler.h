#pragma once
// The shop: the skin catalogue's prices, the page layouts and the progression reward's
// unlock order, and the mark that tells the player a skin is affordable.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "shop/SkinSelect.h"

namespace Tavo::HyperCasualGame::Shop {

class ShopHandler : public engine::MonoBehaviour {
 public:
  Character::Skin::SkinSelect* UnlockSkinSelection() const { return unlockSkinSelection.get(); }
  engine::Transform* ExclamationMark() const { return exclamationMark.get(); }
  // The skins the progression reward unlocks, in order; none without an unlock order.
  int UnlockSkinCount() const;

  // Shows the mark when a skin not yet bought is affordable.
  void HandleExclamationMark();

  static void Reflect(engine::TypeInfo<ShopHandler>& t) {
    t.Field("unlockSkinSelection", &ShopHandler::unlockSkinSelection)
        .Field("exclamationMark", &ShopHandler::exclamationMark);
  }

 private:
  engine::AssetRef<Character::Skin::SkinSelect> unlockSkinSelection;
  engine::Ref<engine::Transform> exclamationMark;
};

}  // namespace Tavo::HyperCasualGame::Shop
