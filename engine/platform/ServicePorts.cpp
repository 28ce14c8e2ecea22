#include "engine/platform/ServicePorts.h"

#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/ProgressionAnalytics.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/Vibrator.h"

namespace engine {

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
