// Every port's installed provider, and the default each falls back to. Built into each library
// of default providers (services/desktop, services/null), beside that library's
// MakeDefaultProvider: an executable links one of them, and with it its ports.
#include "engine/services/ServicePorts.h"

#include "engine/platform/Vibrator.h"
#include "engine/services/DefaultProviders.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

namespace {
template <class Port>
std::shared_ptr<Port>& Installed() {
  static std::shared_ptr<Port> provider;
  return provider;
}
template <class Port>
Port& CurrentOrDefault() {
  auto& p = Installed<Port>();
  if (!p) p = MakeDefaultProvider(static_cast<Port*>(nullptr));
  return *p;
}
}  // namespace

AdMediation& AdMediation::Current() { return CurrentOrDefault<AdMediation>(); }
void AdMediation::SetCurrent(std::shared_ptr<AdMediation> p) { Installed<AdMediation>() = std::move(p); }
RemoteConfig& RemoteConfig::Current() { return CurrentOrDefault<RemoteConfig>(); }
void RemoteConfig::SetCurrent(std::shared_ptr<RemoteConfig> p) { Installed<RemoteConfig>() = std::move(p); }
LocalNotifications& LocalNotifications::Current() { return CurrentOrDefault<LocalNotifications>(); }
void LocalNotifications::SetCurrent(std::shared_ptr<LocalNotifications> p) { Installed<LocalNotifications>() = std::move(p); }
Analytics& Analytics::Current() { return CurrentOrDefault<Analytics>(); }
void Analytics::SetCurrent(std::shared_ptr<Analytics> p) { Installed<Analytics>() = std::move(p); }
PushMessaging& PushMessaging::Current() { return CurrentOrDefault<PushMessaging>(); }
void PushMessaging::SetCurrent(std::shared_ptr<PushMessaging> p) { Installed<PushMessaging>() = std::move(p); }
SocialSdk& SocialSdk::Current() { return CurrentOrDefault<SocialSdk>(); }
void SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> p) { Installed<SocialSdk>() = std::move(p); }
Attribution& Attribution::Current() { return CurrentOrDefault<Attribution>(); }
void Attribution::SetCurrent(std::shared_ptr<Attribution> p) { Installed<Attribution>() = std::move(p); }
ProgressionAnalytics& ProgressionAnalytics::Current() { return CurrentOrDefault<ProgressionAnalytics>(); }
void ProgressionAnalytics::SetCurrent(std::shared_ptr<ProgressionAnalytics> p) {
  Installed<ProgressionAnalytics>() = std::move(p);
}

void ClearServicePorts() {
  AdMediation::SetCurrent(nullptr);
  RemoteConfig::SetCurrent(nullptr);
  LocalNotifications::SetCurrent(nullptr);
  Analytics::SetCurrent(nullptr);
  PushMessaging::SetCurrent(nullptr);
  SocialSdk::SetCurrent(nullptr);
  Attribution::SetCurrent(nullptr);
  ProgressionAnalytics::SetCurrent(nullptr);
  Vibrator::SetCurrent(nullptr);
  ServiceSettings::SetCurrent({});
}

}  // namespace engine
