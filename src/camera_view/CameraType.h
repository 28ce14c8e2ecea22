#pragma once
// Which of the rig's cameras a canvas is bound to.
#include <string_view>

#include "engine/reflect/Codec.h"

namespace Tavo::HyperCasualGame::CameraView {

enum class CameraType { MainCamera = 0, ParticleEffectCamera = 1, UI_particleEffectCamera = 2 };

}  // namespace Tavo::HyperCasualGame::CameraView
