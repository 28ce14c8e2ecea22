#include "shop/ShopHandler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Shop {

int ShopHandler::UnlockSkinCount() const {
  const auto* select = unlockSkinSelection.get();
  return select ? static_cast<int>(select->SkinTypeList().size()) : 0;
}

void ShopHandler::HandleExclamationMark() {
  // Prices come with the skin catalogue: without one no skin is for sale, so the mark stays hidden.
  if (exclamationMark) exclamationMark->gameObject().SetActive(false);
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::ShopHandler)
