#include "services/RemoteServiceInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::RemoteService {

void RemoteServiceInit::Awake() {
  if (sSingleton_ && sSingleton_.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sSingleton_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void RemoteServiceInit::SetupRemoteConfig() {
  // No remote-configuration service is connected yet: the scene keeps its built-in values, and
  // the check counts as done so that nothing waits for it.
  isCheckedAndroidSafeToUse = true;
}

void RemoteServiceInit::ABTestCustomEventBool(const std::string& name, const std::string& str) {
  engine::Log::Info("AB test " + name + str + " logged");
}

}  // namespace Tavo::HyperCasualGame::RemoteService

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::RemoteService::RemoteServiceInit)
