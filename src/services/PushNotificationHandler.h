#pragma once
// Local reminders scheduled while the player is away.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::PushNotification {

class PushNotificationHandler : public engine::MonoBehaviour {
 public:
  bool IsLocalNotificationRun() const { return isLocalNotificationRun; }
  static void Reflect(engine::TypeInfo<PushNotificationHandler>& t) {
    t.Field("isLocalNotificationRun", &PushNotificationHandler::isLocalNotificationRun);
  }

 private:
  bool isLocalNotificationRun = true;
};

}  // namespace Tavo::HyperCasualGame::PushNotification
