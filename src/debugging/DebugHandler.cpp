#include "debugging/DebugHandler.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Debugging {

void DebugHandler::Awake() {
  // The cursor is hidden here and nothing in this class shows it again.
  if (!isCursor) engine::Cursor::SetVisible(false);
}

void DebugHandler::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::UpArrow))
    if (IGameManager* gm = IGameManager::sSingleton()) gm->HitGoal();
  // One amount a frame: the smallest key held wins.
  if (Input::GetKeyDown(KeyCode::Alpha1)) onCollectCoinKeyEvent.Invoke(1);
  else if (Input::GetKeyDown(KeyCode::Alpha2)) onCollectCoinKeyEvent.Invoke(10);
  else if (Input::GetKeyDown(KeyCode::Alpha3)) onCollectCoinKeyEvent.Invoke(100);
  // Stands outside the chain above, so space also works in a frame with a number key.
  if (Input::GetKeyDown(KeyCode::Space)) onBottleKeyEvent.Invoke();
}

void DebugHandler::EnableDebug() {
  // Both switches are set before the event, so a listener that reads them finds them on.
  isEnableDebug = true;
  isEnableAdsDebug = true;
  onEnableDebugEvent.Invoke();
}

}  // namespace Tavo::HyperCasualGame::Debugging

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::DebugHandler)
