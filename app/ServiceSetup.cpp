#include "ServiceSetup.h"

#include <memory>

#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/DesktopRemoteConfig.h"

namespace didozi {

ServiceSetup::ServiceSetup(const AppOptions& o, const std::string& storePath) {
  engine::DesktopRemoteConfigOptions remote;
  remote.source = o.remoteConfig;
  remote.databasePath = storePath;
  engine::RemoteConfig::SetCurrent(std::make_shared<engine::DesktopRemoteConfig>(remote));
  engine::LocalNotifications::SetCurrent(std::make_shared<engine::DesktopLocalNotifications>(storePath));
}

ServiceSetup::~ServiceSetup() {
  engine::RemoteConfig::SetCurrent(nullptr);
  engine::LocalNotifications::SetCurrent(nullptr);
}

}  // namespace didozi
