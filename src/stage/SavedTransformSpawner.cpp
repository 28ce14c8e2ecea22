#include "stage/SavedTransformSpawner.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "roles/IRemoteService.h"
#include "skin/SkinController.h"
#include "skin/SkinSet.h"
#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"
#include "stage/IStageList.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::SavedTransformSpawner)

namespace Tavo::HyperCasualGame::Stage {

void SavedTransformSpawner::Start() {
  // A container left in the scene from authoring goes; the layout makes its own.
  if (transform().childCount() > 0) engine::Object::Destroy(transform().GetChild(0).gameObject());
  coinList.clear();
  engine::Ref<SavedTransformSpawner> self(this);
  Tavo::Helper::CoroutineHelper::WaitUntilFuncReturnsTrue(
      [] {
        auto* remote = HyperCasualGame::IRemoteService::sSingleton();
        return !remote || remote->IsCheckedAndroidSafeToUse();
      },
      [self] {
        if (self) self->UpdateCollidable();
      },
      0.5f);
}

// If the singleton is not set, a manager found in the scene is asked to create it, so that the
// lookup that follows can succeed.
void SavedTransformSpawner::GameManagerInstance() {
  if (IGameManager::sSingleton()) return;
  if (auto* gm = engine::GameObject::FindObjectOfType<IGameManager>()) gm->CreateInstance();
}

void SavedTransformSpawner::GetCollidableFromGM(std::optional<int> index) {
  GameManagerInstance();
  collidableList.clear();
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return;
  if (const std::vector<SavedTransfromInfo>* items = gm->Found<Stage::IStageList>()->GetStageCollidable(index)) collidableList = *items;
}

void SavedTransformSpawner::UpdateCollidable() {
  std::optional<int> index;
  // The stage field counts from 1 and the index from 0: stage 3 asks for index 2. In play the
  // index stays empty and the manager chooses.
  if (!engine::Application::isPlaying()) index = stage - 1;
  GetCollidableFromGM(index);

  // Removing the container at once takes the earlier copies with it, before a new one of the same
  // name is created.
  if (collidableParent) engine::Object::DestroyImmediate(collidableParent->gameObject());
  engine::GameObject& container = engine::GameObject::Create("CollidableParent", transform());
  collidableParent = &container.transform();
  // This check comes after the container is made, so a stage without items still replaces the old
  // layout and has a container.
  if (collidableList.empty()) return;

  HyperCasualGame::Stage::CollidableDefinition* catalogue = collidableDefinition.get();
  if (!catalogue) {
    engine::Log::Error("stage layout stopped: the spawner has no template catalogue");
    return;
  }
  IGameManager* gm = IGameManager::sSingleton();
  // Gates keep their placed numbers unless the option is on and the manager reports a random
  // stage.
  const bool randomize = isRandomizeMultDiv_FinishedStage && gm && gm->IsRandomStage();
  for (std::size_t i = 0; i < collidableList.size(); ++i) {
    const SavedTransfromInfo& item = collidableList[i];
    engine::Transform* original = catalogue->GetTemplate(item.CollidableType());
    if (!original) {
      // Nothing after a kind without a template is placed: a half-laid stage would still be
      // playable and hide the data error.
      std::string_view name = CollidableTypeName(item.CollidableType());
      // The kind's number is logged in every case, since a kind unknown to CollidableTypeName has
      // no name to add in brackets.
      engine::Log::Error("stage layout stopped at item " + std::to_string(i) + ": no template for the kind " +
                         std::to_string(static_cast<int>(item.CollidableType())) +
                         (name.empty() ? std::string() : " (" + std::string(name) + ")"));
      return;
    }
    engine::GameObject& copy = engine::Object::Instantiate(original->gameObject(), item.Position(),
                                                           engine::Quaternion::Euler(item.Rotation()));
    copy.transform().SetLocalScale(item.Scale());
    // The copy gets its position, rotation and scale first and joins the container afterwards; the
    // true argument keeps that world placement whatever the container's own transform is.
    copy.transform().SetParent(collidableParent.get(), true);
    if (item.CollidableType() == CollidableType::Gold_Coin) coinList.emplace_back(&copy.transform());
    if (randomize) RandomizeMultiplier(item, copy.transform());
  }
}

void SavedTransformSpawner::RandomizeMultiplier(const SavedTransfromInfo& collidable, engine::Transform& instance) {
  // Other kinds leave before a number is drawn, so they do not use up random values.
  if (!IsRandomizableGate(collidable.CollidableType())) return;
  const int value = engine::Random::Range(2, 6);
  if (auto* gate = instance.GetComponentInChildren<OnTagContactSpawnObjectMultiplyDivide>(true)) gate->ChangeValue(value);
}

namespace {
// The coins of every layout wear the skin the player puts on.
const engine::EventToken followSkin = Character::Skin::SkinController::OnSkinChanged().Subscribe(
    [](Character::Skin::SkinType type) { SavedTransformSpawner::ChangeSkin(type); });
}  // namespace

// Each model on a coin is switched off and the matching one is switched on again, so a coin that
// has no model for skinType ends up showing none. Inactive models must be part of the search, or a
// hidden skin could not be brought back.
void SavedTransformSpawner::ChangeSkin(Character::Skin::SkinType skinType) {
  for (const engine::Ref<engine::Transform>& coin : coinList) {
    if (!coin) return;
    for (auto* skinSet : coin->GetComponentsInChildren<Character::Skin::SkinSet>(true)) {
      skinSet->gameObject().SetActive(false);
      if (skinSet->SkinType() == skinType) skinSet->gameObject().SetActive(true);
    }
  }
}

}  // namespace Tavo::HyperCasualGame::Stage
