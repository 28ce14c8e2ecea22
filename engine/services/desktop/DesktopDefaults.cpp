// The desktop build's defaults: each port falls back to its desktop provider, with no source,
// file or table of its own (the app installs configured ones at start-up).
#include "engine/services/DefaultProviders.h"
#include "engine/services/desktop/DesktopAdNetwork.h"
#include "engine/services/desktop/DesktopAnalytics.h"
#include "engine/services/desktop/DesktopLocalNotifications.h"
#include "engine/services/desktop/DesktopProgressionAnalytics.h"
#include "engine/services/desktop/DesktopRemoteConfig.h"

namespace engine {

std::shared_ptr<AdMediation> MakeDefaultProvider(AdMediation*) { return std::make_shared<DesktopAdNetwork>(); }
std::shared_ptr<RemoteConfig> MakeDefaultProvider(RemoteConfig*) {
  return std::make_shared<DesktopRemoteConfig>(DesktopRemoteConfigOptions{});
}
std::shared_ptr<LocalNotifications> MakeDefaultProvider(LocalNotifications*) {
  return std::make_shared<DesktopLocalNotifications>(std::string());
}
std::shared_ptr<Analytics> MakeDefaultProvider(Analytics*) { return std::make_shared<DesktopAnalytics>(nullptr); }
std::shared_ptr<PushMessaging> MakeDefaultProvider(PushMessaging*) { return std::make_shared<DesktopPushMessaging>(nullptr); }
std::shared_ptr<SocialSdk> MakeDefaultProvider(SocialSdk*) { return std::make_shared<DesktopSocialSdk>(nullptr); }
std::shared_ptr<Attribution> MakeDefaultProvider(Attribution*) { return std::make_shared<DesktopAttribution>(nullptr); }
std::shared_ptr<ProgressionAnalytics> MakeDefaultProvider(ProgressionAnalytics*) {
  return std::make_shared<DesktopProgressionAnalytics>();
}

}  // namespace engine
