/*
 * Pairs a flag with a pointer to a notification definition, both set by the constructor.
 */
#pragma once

namespace Tavo::HyperCasualGame::PushNotification {
// Enough for storing a pointer; code that looks inside the definition needs its full declaration.
class PushNotificationDefinition;
}

namespace Tavo::HyperCasualGame::RemoteService {

class PushNotificationHandlerUpdate {
 public:
  PushNotificationHandlerUpdate(bool isLocalNotificationRun, PushNotification::PushNotificationDefinition* pushNotificationDefinition)
      : isLocalNotificationRun(isLocalNotificationRun), pushNotificationDefinition(pushNotificationDefinition) {}
  bool IsLocalNotificationRun() const { return isLocalNotificationRun; }
  // The method bears the type's own name, so the type must be written with its namespace inside
  // this class.
  PushNotification::PushNotificationDefinition* PushNotificationDefinition() const { return pushNotificationDefinition; }

 private:
  bool isLocalNotificationRun;
  PushNotification::PushNotificationDefinition* pushNotificationDefinition;  // owned by the asset registry
};

}  // namespace Tavo::HyperCasualGame::RemoteService
