#include "camera_view/CameraHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::CameraView::CameraHandler)
