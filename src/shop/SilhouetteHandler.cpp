#include "shop/SilhouetteHandler.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::UI {

void SilhouetteHandler::NextStage(bool isReward) {
  if (isReward) isPressedReward = true;
  isPressedButton = true;
  onButtonPress.Invoke();
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::SilhouetteHandler)
