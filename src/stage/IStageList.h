#pragma once
// The stage list the game manager holds, as the spawner lays a stage out of it and the remote
// service replaces it. GameManager is its one implementation; reach it as
// IGameManager::sSingleton()->Found<IStageList>().
#include <optional>
#include <string>
#include <vector>

#include "stage/SavedTransfromInfo.h"
#include "stage/StageCollidableDefinitionData.h"

namespace Tavo::HyperCasualGame::Stage {

class IStageList {
 public:
  virtual ~IStageList() = default;

  virtual Stage::StageCollidableDefinitionData* StageCollidableDefinitionData() const = 0;
  // The placed items of the stage to play; nothing for an index outside the stage list.
  virtual const std::vector<SavedTransfromInfo>* GetStageCollidable(std::optional<int> index = std::nullopt) = 0;
  virtual void ReplaceCollidableDefinitionData(Stage::StageCollidableDefinitionData* data) = 0;
  // Text that cannot be read keeps the stage list as it is.
  virtual void UpdateCollidableDefinitionData(const std::string& json) = 0;
};

}  // namespace Tavo::HyperCasualGame::Stage
