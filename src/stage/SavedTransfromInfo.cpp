/*
 * Takes a snapshot of a transform: the pose is copied by value, so later moves of the object do
 * not reach the record.
 */
#include "stage/SavedTransfromInfo.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Transform.h"

namespace Tavo::HyperCasualGame::Stage {

SavedTransfromInfo::SavedTransfromInfo(HyperCasualGame::Stage::CollidableType collidableType, const engine::Transform& trans)
    : collidableType(collidableType),
      position(trans.position()),
      rotation(trans.eulerAngles()),
      scale(trans.localScale()) {}

}  // namespace Tavo::HyperCasualGame::Stage
