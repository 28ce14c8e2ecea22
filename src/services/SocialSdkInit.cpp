#include "services/SocialSdkInit.h"

#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/reflect/TypeRegistry.h"

void SocialSdkInit::Awake() {
  engine::Object::DontDestroyOnLoad(&gameObject());
  if (sInstance && sInstance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
  auto& sdk = engine::SocialSdk::Current();
  sdk.InitAudienceNetwork();
  sdk.SetDataProcessingOptions({});
  ActivateApp();
}

void SocialSdkInit::OnApplicationPause(bool paused) {
  if (!paused && sInstance.get() == this) ActivateApp();
}

void SocialSdkInit::ActivateApp() {
  auto& sdk = engine::SocialSdk::Current();
  if (sdk.IsInitialized()) sdk.ActivateApp();
  else sdk.Init([] { engine::SocialSdk::Current().ActivateApp(); });
}

ENGINE_REGISTER_TYPE(SocialSdkInit)
