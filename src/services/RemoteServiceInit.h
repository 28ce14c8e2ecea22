#pragma once
// Remote configuration and the analytics events that come with it. Exists once for the run;
// every caller checks that the instance exists first.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::RemoteService {

class RemoteServiceInit : public engine::MonoBehaviour {
 public:
  static RemoteServiceInit* sSingleton() { return sSingleton_.get(); }
  bool IsCheckedAndroidSafeToUse() const { return isCheckedAndroidSafeToUse; }

  // Applies the active remote values to the new scene and fetches newer ones.
  void SetupRemoteConfig();
  // The analytics event `name` + `str` with the success parameter 1.
  void ABTestCustomEventBool(const std::string& name, const std::string& str);

  static void Reflect(engine::TypeInfo<RemoteServiceInit>& t) {
    t.Field("isGetDataInstant", &RemoteServiceInit::isGetDataInstant);
  }

 protected:
  void Awake() override;

 private:
  bool isGetDataInstant = false;
  bool isCheckedAndroidSafeToUse = false;
  static inline engine::Ref<RemoteServiceInit> sSingleton_;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
