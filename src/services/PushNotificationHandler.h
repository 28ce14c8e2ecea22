#pragma once
// Local reminders scheduled while the player is away: every reminder of the definition is
// queued when the app goes to the background, and all pending ones are cancelled when it comes
// back, so they only fire while the app stays in the background.
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/services/LocalNotifications.h"
#include "engine/reflect/TypeInfo.h"
#include "remote_tuning/IRemoteConfigUpdate.h"
#include "services/PushNotificationDefinition.h"

namespace Tavo::HyperCasualGame::RemoteService {

// The handler's remote record: its tuned switch, and the reminder list, the scene's or the one
// the remote text describes (owned by the asset registry).
class PushNotificationHandlerUpdate : public RemoteValues {
 public:
  using RemoteValues::RemoteValues;
  PushNotification::PushNotificationDefinition* PushNotificationDefinition() const { return definition; }
  void SetPushNotificationDefinition(PushNotification::PushNotificationDefinition* d) { definition = d; }

 private:
  PushNotification::PushNotificationDefinition* definition = nullptr;
};

}  // namespace Tavo::HyperCasualGame::RemoteService

namespace Tavo::HyperCasualGame::PushNotification {

class PushNotificationHandler : public engine::MonoBehaviour,
                                public IRemoteConfigUpdate<RemoteService::PushNotificationHandlerUpdate> {
 public:
  static constexpr const char* kChannelId = "channel_id";
  static engine::NotificationChannel Channel() {
    return {kChannelId, "Notification Channel", "Reminder notifications", 3};
  }

  bool IsLocalNotificationRun() const { return isLocalNotificationRun; }
  PushNotification::PushNotificationDefinition* PushNotificationDefinition() const { return pushNotificationDefinition.get(); }

  // true: queue every reminder from now; false: cancel every pending one. Nothing while off.
  void Enable(bool isTrue);
  // A new definition read from its JSON form; null (one log line) for text of another shape.
  PushNotification::PushNotificationDefinition* StringToDefinition(const std::string& s);
  void RCUpdate(RemoteService::PushNotificationHandlerUpdate record) override;

  static void Reflect(engine::TypeInfo<PushNotificationHandler>& t) {
    t.Field("isLocalNotificationRun", &PushNotificationHandler::isLocalNotificationRun).Remote("IsLocalPushNotification")
        .Field("pushNotificationDefinition", &PushNotificationHandler::pushNotificationDefinition);
  }

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool isLocalNotificationRun = true;
  engine::AssetRef<PushNotification::PushNotificationDefinition> pushNotificationDefinition;
};

}  // namespace Tavo::HyperCasualGame::PushNotification
