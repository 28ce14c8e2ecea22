#pragma once
// One placed item of a stage: its kind and its world pose. The field names are the keys of the
// stage list's JSON form.
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/CollidableType.h"

namespace engine {
class Transform;
}

namespace Tavo::HyperCasualGame::Stage {

class SavedTransfromInfo {
 public:
  SavedTransfromInfo() = default;
  // The world position, the Euler angles of the world rotation and the local scale of `trans`.
  SavedTransfromInfo(HyperCasualGame::Stage::CollidableType collidableType, const engine::Transform& trans);
  SavedTransfromInfo(HyperCasualGame::Stage::CollidableType collidableType, engine::Vector3 position, engine::Vector3 rotation,
                     engine::Vector3 scale)
      : collidableType(collidableType), position(position), rotation(rotation), scale(scale) {}

  HyperCasualGame::Stage::CollidableType CollidableType() const { return collidableType; }
  const engine::Vector3& Position() const { return position; }
  const engine::Vector3& Rotation() const { return rotation; }
  const engine::Vector3& Scale() const { return scale; }

  static void Reflect(engine::TypeInfo<SavedTransfromInfo>& t) {
    t.Field("collidableType", &SavedTransfromInfo::collidableType)
        .Field("position", &SavedTransfromInfo::position)
        .Field("rotation", &SavedTransfromInfo::rotation)
        .Field("scale", &SavedTransfromInfo::scale);
  }

 private:
  HyperCasualGame::Stage::CollidableType collidableType = HyperCasualGame::Stage::CollidableType::None;
  engine::Vector3 position{0, 0, 0};
  engine::Vector3 rotation{0, 0, 0};
  engine::Vector3 scale{0, 0, 0};
};

}  // namespace Tavo::HyperCasualGame::Stage
