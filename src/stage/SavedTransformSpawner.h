#pragma once
// Lays out the current stage: one copy of the matching template per placed item, all under a
// fresh "CollidableParent" container. Once the stages repeat it may give the static gates
// random numbers, and it keeps the gold coins it made so that a skin change can dress them.
#include <optional>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinType.h"
#include "stage/CollidableDefinition.h"
#include "stage/SavedTransfromInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class SavedTransformSpawner : public engine::MonoBehaviour {
 public:
  // The gold coins of the current layout, shared by the whole program.
  static const std::vector<engine::Ref<engine::Transform>>& CoinList() { return coinList; }
  engine::Transform* CollidableParent() const { return collidableParent.get(); }
  const std::vector<SavedTransfromInfo>& CollidableList() const { return collidableList; }
  HyperCasualGame::Stage::CollidableDefinition* CollidableDefinition() const { return collidableDefinition.get(); }

  // Lays the stage out (in play the game manager's current stage; outside play `stage`).
  void UpdateCollidable();
  void GetCollidableFromGM(std::optional<int> index = std::nullopt);
  void RandomizeMultiplier(const SavedTransfromInfo& collidable, engine::Transform& instance);
  // Shows on every gold coin only the model of `skinType`.
  static void ChangeSkin(Character::Skin::SkinType skinType);

  static void Reflect(engine::TypeInfo<SavedTransformSpawner>& t) {
    t.Field("stage", &SavedTransformSpawner::stage)
        .Field("collidableDefinition", &SavedTransformSpawner::collidableDefinition)
        .Field("isRandomizeMultDiv_FinishedStage", &SavedTransformSpawner::isRandomizeMultDiv_FinishedStage)
        .Field("collidableParent", &SavedTransformSpawner::collidableParent);
  }

 protected:
  void Start() override;

 private:
  static void GameManagerInstance();

  int stage = 1;
  engine::AssetRef<HyperCasualGame::Stage::CollidableDefinition> collidableDefinition;
  bool isRandomizeMultDiv_FinishedStage = false;
  std::vector<SavedTransfromInfo> collidableList;
  engine::Ref<engine::Transform> collidableParent;
  static inline std::vector<engine::Ref<engine::Transform>> coinList;
};

}  // namespace Tavo::HyperCasualGame::Stage
