#pragma once
// Binds the canvas below it to one of the rig's particle cameras.
#include "camera_view/CameraType.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::CameraView {

class CameraSetAwake : public engine::MonoBehaviour {
 public:
  void InitializeCamera();
  bool IsInitialized() const { return isInitialized; }
  CameraView::CameraType CameraType() const { return cameraType; }
  static void Reflect(engine::TypeInfo<CameraSetAwake>& t) { t.Field("cameraType", &CameraSetAwake::cameraType); }

 private:
  CameraView::CameraType cameraType = CameraView::CameraType::MainCamera;
  bool isInitialized = false;
};

}  // namespace Tavo::HyperCasualGame::CameraView
