#pragma once
// The placed items of one authored stage, as its own data asset.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/SavedTransfromInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class EachStageSpawnerDefinition : public engine::ScriptableObject {
 public:
  const std::vector<SavedTransfromInfo>& CollidableList() const { return collidableList; }

  static void Reflect(engine::TypeInfo<EachStageSpawnerDefinition>& t) {
    t.Field("collidableList", &EachStageSpawnerDefinition::collidableList);
  }

 private:
  std::vector<SavedTransfromInfo> collidableList;
};

}  // namespace Tavo::HyperCasualGame::Stage
