#include "camera_view/CameraSetAwake.h"

#include "camera_view/CameraHandler.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::CameraView {

void CameraSetAwake::InitializeCamera() {
  isInitialized = true;
  IGameManager* gm = IGameManager::sSingleton();
  CameraHandler* rig = gm ? gm->Found<CameraView::CameraHandler>() : nullptr;
  if (!rig) return;
  engine::Camera* camera = cameraType == CameraView::CameraType::UI_particleEffectCamera ? rig->Ui_ParticleEffectCamera()
                                                                                        : rig->ParticleEffectCamera();
  if (auto* canvas = GetComponentInChildren<engine::Canvas>(true)) canvas->SetWorldCamera(camera);
}

}  // namespace Tavo::HyperCasualGame::CameraView

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::CameraView::CameraSetAwake)
