#include "helper/UIHelper.h"

namespace Tavo::Helper {

// With no event system in the scene nothing is over the user interface, and no ray is cast.
bool UIHelper::IsHittingUILayer(int /*layerIndex*/) { return false; }

}  // namespace Tavo::Helper
