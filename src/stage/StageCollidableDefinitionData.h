#pragma once
// The placed items of every stage, in stage order: the data asset the game manager plays from.
// Remote configuration replaces it whole with a text in its JSON form:
//   {"stageCollidableList":[{"savedTransformInfoList":[{"collidableType":1,
//     "position":{"x":0,"y":0.5,"z":12},"rotation":{...},"scale":{...}}]}]}
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/StageCollidable.h"

namespace Tavo::HyperCasualGame::Stage {

class StageCollidableDefinitionData : public engine::ScriptableObject {
 public:
  const std::vector<StageCollidable>& StageCollidableList() const { return stageCollidableList; }
  void SetStageCollidableList(std::vector<StageCollidable> list) { stageCollidableList = std::move(list); }

  // The most a stage list may hold.
  static constexpr std::size_t kMaxStages = 1000;
  static constexpr std::size_t kMaxItems = 100000;

  // Reads the JSON form over this asset. Text that is not JSON, or JSON of another shape,
  // changes nothing and writes one log line; the result says whether the text was taken.
  bool OverwriteFromJson(std::string_view json);
  // A new asset (owned by the asset registry) filled from the JSON form, keys that are missing
  // left empty; null, with one log line, when the text cannot be read.
  static StageCollidableDefinitionData* CreateFromJson(std::string_view json);

  static void Reflect(engine::TypeInfo<StageCollidableDefinitionData>& t) {
    t.Field("stageCollidableList", &StageCollidableDefinitionData::stageCollidableList);
  }

 private:
  std::vector<StageCollidable> stageCollidableList;
};

}  // namespace Tavo::HyperCasualGame::Stage
