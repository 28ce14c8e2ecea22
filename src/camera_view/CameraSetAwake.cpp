#include "camera_view/CameraSetAwake.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::CameraView {

// The canvas and the rig's cameras come with the presentation layer; the binding is kept so
// that it is made once per scene load.
void CameraSetAwake::InitializeCamera() { isInitialized = true; }

}  // namespace Tavo::HyperCasualGame::CameraView

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::CameraView::CameraSetAwake)
