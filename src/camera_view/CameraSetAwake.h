#pragma once
// Binds the canvas below it to one of the rig's particle cameras.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::CameraView {

class CameraSetAwake : public engine::MonoBehaviour {
 public:
  void InitializeCamera();
  bool IsInitialized() const { return isInitialized; }
  static void Reflect(engine::TypeInfo<CameraSetAwake>&) {}

 private:
  bool isInitialized = false;
};

}  // namespace Tavo::HyperCasualGame::CameraView
