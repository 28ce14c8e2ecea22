#include "ServiceSetup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/services/ServicePorts.h"
#include "engine/services/ServiceSettings.h"
#if defined(DIDOZI_DESKTOP_SERVICES)
#include "engine/services/desktop/DesktopAdNetwork.h"
#include "engine/services/desktop/DesktopAnalytics.h"
#include "engine/services/desktop/DesktopLocalNotifications.h"
#include "engine/services/desktop/DesktopProgressionAnalytics.h"
#include "engine/services/desktop/DesktopRemoteConfig.h"
#include "engine/services/desktop/EventRecorder.h"
#endif

namespace didozi {

#if defined(DIDOZI_DESKTOP_SERVICES)
namespace {
// Beside the store file; a store in memory keeps its events in memory too.
std::string AnalyticsPath(const AppOptions& o, const std::string& storePath) {
  if (!o.analyticsFile.empty()) return o.analyticsFile;
  // The path stays empty along with the store's. Otherwise "/a/prefs.db" gives "/a/analytics.db".
  if (storePath.empty()) return {};
  return (std::filesystem::path(storePath).parent_path() / "analytics.db").string();
}

// The simulated ad network's behaviour, from the settings file's "adNetwork" object:
//   {"fillRate": 0.8, "latencySeconds": 1.5, "noFillErrorCode": 204, "countdownSeconds": 5}
engine::DesktopAdSettings AdNetworkSettings(const std::string& extraJson) {
  engine::DesktopAdSettings a;
  const nlohmann::json j = nlohmann::json::parse(extraJson, nullptr, false);
  if (!j.is_object() || !j.contains("adNetwork") || !j["adNetwork"].is_object()) return a;
  const nlohmann::json& n = j["adNetwork"];
  auto number = [&](const char* key, float& out, float lo, float hi) {
    if (n.contains(key) && n[key].is_number()) out = std::clamp(n[key].get<float>(), lo, hi);
  };
  number("fillRate", a.fillRate, 0.0f, 1.0f);
  number("latencySeconds", a.latencySeconds, 0.0f, 600.0f);
  number("countdownSeconds", a.countdownSeconds, 0.0f, 600.0f);
  if (n.contains("noFillErrorCode") && n["noFillErrorCode"].is_number_integer()) a.noFillErrorCode = n["noFillErrorCode"].get<int>();
  return a;
}
}  // namespace
#endif

ServiceSetup::ServiceSetup(const AppOptions& o, const std::string& storePath) {
  engine::ServiceSettings settings = o.servicesFile.empty() ? engine::ServiceSettings{}
                                                            : engine::ServiceSettings::Load(o.servicesFile);
  settings.ApplyEnvironment();
#if !defined(DIDOZI_DESKTOP_SERVICES)
  // A phone build: each port keeps the build's own default (DefaultProviders.h).
  (void)o;
  (void)storePath;
  engine::ServiceSettings::SetCurrent(std::move(settings));
#else
  engine::AdMediation::SetCurrent(std::make_shared<engine::DesktopAdNetwork>(AdNetworkSettings(settings.extraJson)));
  engine::ServiceSettings::SetCurrent(std::move(settings));

  engine::DesktopRemoteConfigOptions remote;
  remote.source = o.remoteConfig;
  remote.databasePath = storePath;
  engine::RemoteConfig::SetCurrent(std::make_shared<engine::DesktopRemoteConfig>(remote));
  engine::LocalNotifications::SetCurrent(std::make_shared<engine::DesktopLocalNotifications>(storePath));

  // A table named by hand is another's file to keep: refused whole, as a store named so is.
  auto recorder = std::make_shared<engine::EventRecorder>(AnalyticsPath(o, storePath), o.analyticsJsonFile,
                                                          !o.analyticsFile.empty());
  if (std::string why = recorder->Refused(); !why.empty())
    throw std::runtime_error(o.analyticsFile + ": cannot be used as the analytics table (" + why + "); left as it is");
  engine::Analytics::SetCurrent(std::make_shared<engine::DesktopAnalytics>(recorder));
  engine::PushMessaging::SetCurrent(std::make_shared<engine::DesktopPushMessaging>(recorder));
  engine::SocialSdk::SetCurrent(std::make_shared<engine::DesktopSocialSdk>(recorder));
  engine::Attribution::SetCurrent(std::make_shared<engine::DesktopAttribution>(recorder));
  engine::ProgressionAnalytics::SetCurrent(std::make_shared<engine::DesktopProgressionAnalytics>(recorder));
#endif
}

ServiceSetup::~ServiceSetup() { engine::ClearServicePorts(); }

}  // namespace didozi
