#pragma once
// The camera rig that follows the character and, at the end, the eruption.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::CameraView {

class CameraHandler : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<CameraHandler>&) {}
};

}  // namespace Tavo::HyperCasualGame::CameraView
