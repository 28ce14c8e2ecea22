#pragma once
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "stage/SavedTransfromInfo.h"

namespace Tavo::HyperCasualGame::Stage {

// The placed items of one stage, in the order they are laid out.
class StageCollidable {
 public:
  StageCollidable() = default;
  explicit StageCollidable(std::vector<SavedTransfromInfo> items) : savedTransformInfoList(std::move(items)) {}

  const std::vector<SavedTransfromInfo>& SavedTransformInfoList() const { return savedTransformInfoList; }

  static void Reflect(engine::TypeInfo<StageCollidable>& t) {
    t.Field("savedTransformInfoList", &StageCollidable::savedTransformInfoList);
  }

 private:
  std::vector<SavedTransfromInfo> savedTransformInfoList;
};

}  // namespace Tavo::HyperCasualGame::Stage
