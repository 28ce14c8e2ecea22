#include "shop/ShopHandler.h"

#include <algorithm>

#include "audio/AudioHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "layers/LayerHandler.h"
#include "helper/CoroutineHelper.h"
#include "roles/IRemoteService.h"
#include "shop/SkinSelection.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

using Character::Skin::SkinInfo;
using Helper::CoroutineHelper;
using State = HyperCasualGame::GameState;

Shop::SkinSelect* ShopHandler::SkinSelectOf(SkinGroupType group) const {
  switch (group) {
    case SkinGroupType::Default: return skinSelect.get();
    case SkinGroupType::Reward: return rewardSkinSelect.get();
    case SkinGroupType::Cola: return colaSkinSelect.get();
    case SkinGroupType::RewardCola: return colaRewardSkinSelect.get();
    default: return nullptr;
  }
}

int ShopHandler::UnlockSkinCount() const {
  const auto* select = unlockSkinSelect.get();
  return select ? static_cast<int>(select->SkinTypeList().size()) : 0;
}

void ShopHandler::Start() { SortSkinDefinition(); }

void ShopHandler::Update() {
  // The shop belongs to the wait before the first tap. The stage's first second (still the
  // title state) counts as that wait too, or the shop would close before it could be opened.
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return;
  const State state = gm->GameState();
  // Deactivating the object also ends these updates, so nothing here brings the shop back when the
  // state returns to a waiting one.
  if (state != State::TitleScreen && state != State::Initialize && state != State::StageStart)
    gameObject().SetActive(false);
}

void ShopHandler::OnDestroy() {
  // Only the lists made by UpdateSkinSelect are released; the ones assigned through the reflected
  // fields are not this handler's to free.
  for (auto& select : receivedSelects)
    if (select) engine::Assets::Release(select.get());
  receivedSelects.clear();
}

void ShopHandler::SortSkinDefinition() {
  const Character::Skin::SkinDefinition* catalogue = skinDefinition.get();
  if (!catalogue) return;
  auto price = [catalogue](SkinType t) {
    const SkinInfo* info = catalogue->GetSkinInfo(t);
    return info ? info->Price() : 0;
  };
  for (Shop::SkinSelect* select : {skinSelect.get(), colaSkinSelect.get()}) {
    if (!select) continue;
    auto& list = select->SkinTypeList();
    std::sort(list.begin(), list.end(), [&](SkinType a, SkinType b) { return price(a) < price(b); });
  }
}

void ShopHandler::HandleExclamationMark() {
  if (IGameManager* gm = IGameManager::sSingleton()) skinBoughtDictionary = &gm->Found<Character::Skin::IWardrobe>()->LoadBoughtSkins();
  if (exclamationMark) exclamationMark->gameObject().SetActive(false);
  if (IsMoreGoldThanLowestUnBoughtSkin() && exclamationMark) exclamationMark->gameObject().SetActive(true);
}

// Looks for no minimum, since one unowned skin within the gold is enough. With 300 gold and
// unowned prices of 500 and 250, the first is passed over and the second gives true.
bool ShopHandler::IsMoreGoldThanLowestUnBoughtSkin() {
  IGameManager* gm = IGameManager::sSingleton();
  const Character::Skin::SkinDefinition* catalogue = skinDefinition.get();
  if (!gm || !catalogue) return false;
  for (const SkinInfo& info : catalogue->SkinInfoList()) {
    // The two starting skins are free and the player's already; ColaA is only recorded once
    // the bottle page is first built, and must not light the mark before that.
    if (info.SkinType() == SkinType::Default || info.SkinType() == SkinType::ColaA) continue;
    // A skin without an entry counts as not bought, the same as one stored as false.
    auto owned = skinBoughtDictionary->find(info.SkinType());
    if (owned != skinBoughtDictionary->end() && owned->second) continue;
    if (info.Price() <= gm->Gold()) return true;
  }
  return false;
}

bool ShopHandler::IsTryBuy(SkinType skinType, int price) {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || gm->Gold() < price) return false;
  gm->AddGold(-price, 1.0f, true);
  gm->Found<Character::Skin::IWardrobe>()->SaveBoughtSkin(skinType);
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::PurchaseClip);
  const std::string name = Character::Skin::ToString(skinType);
  if (auto* remote = HyperCasualGame::IRemoteService::sSingleton()) {
    remote->ABTestCustomEventBool("Skin", "Bought");
    remote->ABTestCustomEventBool(name, "Bought");
  }
  engine::Log::Info(name + "Bought");
  return true;
}

void ShopHandler::UpdatePrice(Character::Skin::SkinDefinition& currentSkinDefinition,
                              const Character::Skin::SkinDefinition& newDefinition) {
  // Walks the catalogue in use and not the received one, so a skin missing from the remote form
  // keeps its price and one known only to the remote form is ignored.
  for (SkinInfo& info : currentSkinDefinition.SkinInfoList())
    if (const SkinInfo* remote = newDefinition.GetSkinInfo(info.SkinType())) info.RCPriceUpdate(remote->Price());
}

bool ShopHandler::UpdateSkinDefinitionPrice(const std::string& s) {
  Character::Skin::SkinDefinition* catalogue = skinDefinition.get();
  if (!catalogue) return false;
  // Parsed into a temporary, so text that fails halfway cannot leave the catalogue partly
  // overwritten.
  Character::Skin::SkinDefinition received;
  try {
    engine::JsonUtility::FromJsonOverwrite(s, received);
  } catch (const engine::JsonError& e) {
    engine::Log::Error(std::string("skin prices from the remote values are not a skin definition: ") + e.what());
    return false;
  }
  UpdatePrice(*catalogue, received);
  // New prices can change which skin is cheapest, so the gold pages are ordered again.
  SortSkinDefinition();
  return true;
}

void ShopHandler::UpdateSkinSelect(const std::string& s, SkinGroupType skinGroupType) {
  engine::AssetRef<Shop::SkinSelect>* target = nullptr;
  switch (skinGroupType) {
    case SkinGroupType::Default: target = &skinSelect; break;
    case SkinGroupType::Reward: target = &rewardSkinSelect; break;
    case SkinGroupType::Cola: target = &colaSkinSelect; break;
    case SkinGroupType::RewardCola: target = &colaRewardSkinSelect; break;
    case SkinGroupType::Unlock: target = &unlockSkinSelect; break;
    default: return;
  }
  Shop::SkinSelect received;
  try {
    engine::JsonUtility::FromJsonOverwrite(s, received);
  } catch (const engine::JsonError& e) {
    engine::Log::Error(std::string("a skin list from the remote values is not a skin list: ") + e.what());
    return;
  }
  // A new asset of its own, so the shared one (and every page built from it) stays as it was.
  auto& replacement = Shop::SkinSelect::CreateInstance<Shop::SkinSelect>();
  replacement.SkinTypeList() = received.SkinTypeList();
  receivedSelects.emplace_back(&replacement);
  *target = engine::AssetRef<Shop::SkinSelect>(&replacement);
}

void ShopHandler::EquipSkin(engine::Transform* spawnNewTrans, bool isNormalSkin) {
  UpdateButtonContent(isNormalSkin);
  Update3DModel(spawnNewTrans);
}

// Only the pages of the other kind are reached; the page where the choice was made has to update
// its own buttons.
void ShopHandler::UpdateButtonContent(bool isNormalSkin) {
  if (isNormalSkin) {
    if (rewardSkinContent) rewardSkinContent->EnableInteractiveButton();
    if (colaRewardSkinContent) colaRewardSkinContent->EnableInteractiveButton();
  } else {
    if (normalSkinContent) normalSkinContent->EnableInteractiveButton();
    if (colaSkinContent) colaSkinContent->EnableInteractiveButton();
  }
}

void ShopHandler::Update3DModel(engine::Transform* spawnNewTrans) {
  if (!threeDDidoziParent) return;
  // Counting down keeps the remaining indices right even if a child leaves the parent at once.
  for (int i = threeDDidoziParent->childCount() - 1; i >= 0; --i)
    engine::Object::Destroy(&threeDDidoziParent->GetChild(i).gameObject());
  if (!spawnNewTrans) return;
  // Two calls in one frame take, say, 1 and 2. When the first callback runs the counter is already
  // 2, so it returns and only the second model is spawned.
  const int generation = ++previewGeneration;
  // Captured as Refs because the shop or the model may be destroyed during the wait; the callback
  // tests both before use.
  engine::Ref<ShopHandler> self(this);
  engine::Ref<engine::GameObject> model(&spawnNewTrans->gameObject());
  // Two frames, so the old preview is surely gone before the new one shows; a later change
  // wins over one still waiting.
  CoroutineHelper::WaitNextFrame([self, model, generation] {
    CoroutineHelper::WaitNextFrame([self, model, generation] {
      if (!self || !model || !self->threeDDidoziParent || self->previewGeneration != generation) return;
      engine::GameObject& copy = engine::Object::Instantiate(*model, self->threeDDidoziParent.get(), false);
      copy.SetLayer(LayerHandler::UILayer());
    });
  });
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::ShopHandler)
