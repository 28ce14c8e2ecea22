#include "ServiceSetup.h"

#include <filesystem>
#include <memory>

#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/DesktopProgressionAnalytics.h"
#include "engine/platform/DesktopRemoteConfig.h"
#include "engine/platform/EventRecorder.h"
#include "engine/platform/ServiceSettings.h"

namespace didozi {

namespace {
// Beside the store file; a store in memory keeps its events in memory too.
std::string AnalyticsPath(const AppOptions& o, const std::string& storePath) {
  if (!o.analyticsFile.empty()) return o.analyticsFile;
  if (storePath.empty()) return {};
  return (std::filesystem::path(storePath).parent_path() / "analytics.db").string();
}
}  // namespace

ServiceSetup::ServiceSetup(const AppOptions& o, const std::string& storePath) {
  engine::ServiceSettings settings = o.servicesFile.empty() ? engine::ServiceSettings{}
                                                            : engine::ServiceSettings::Load(o.servicesFile);
  settings.ApplyEnvironment();
  engine::ServiceSettings::SetCurrent(std::move(settings));

  engine::DesktopRemoteConfigOptions remote;
  remote.source = o.remoteConfig;
  remote.databasePath = storePath;
  engine::RemoteConfig::SetCurrent(std::make_shared<engine::DesktopRemoteConfig>(remote));
  engine::LocalNotifications::SetCurrent(std::make_shared<engine::DesktopLocalNotifications>(storePath));

  auto recorder = std::make_shared<engine::EventRecorder>(AnalyticsPath(o, storePath), o.analyticsJsonFile);
  engine::Analytics::SetCurrent(std::make_shared<engine::DesktopAnalytics>(recorder));
  engine::PushMessaging::SetCurrent(std::make_shared<engine::DesktopPushMessaging>(recorder));
  engine::SocialSdk::SetCurrent(std::make_shared<engine::DesktopSocialSdk>(recorder));
  engine::Attribution::SetCurrent(std::make_shared<engine::DesktopAttribution>(recorder));
  engine::ProgressionAnalytics::SetCurrent(std::make_shared<engine::DesktopProgressionAnalytics>(recorder));
}

ServiceSetup::~ServiceSetup() {
  engine::RemoteConfig::SetCurrent(nullptr);
  engine::LocalNotifications::SetCurrent(nullptr);
  engine::Analytics::SetCurrent(nullptr);
  engine::PushMessaging::SetCurrent(nullptr);
  engine::SocialSdk::SetCurrent(nullptr);
  engine::Attribution::SetCurrent(nullptr);
  engine::ProgressionAnalytics::SetCurrent(nullptr);
  engine::ServiceSettings::SetCurrent({});
}

}  // namespace didozi
