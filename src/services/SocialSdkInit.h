#pragma once
// Tells the social SDK of each activation of the app: at the first scene and on every return
// from the background. Exists once for the whole run.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

class SocialSdkInit : public engine::MonoBehaviour {
 public:
  static SocialSdkInit* sSingleton() { return sInstance.get(); }
  static void Reflect(engine::TypeInfo<SocialSdkInit>&) {}

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void ActivateApp();
  static inline engine::Ref<SocialSdkInit> sInstance;
};
