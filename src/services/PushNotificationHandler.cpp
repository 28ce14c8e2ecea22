#include "services/PushNotificationHandler.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::PushNotification {

void PushNotificationHandler::Start() { engine::LocalNotifications::Current().RegisterChannel(Channel()); }

void PushNotificationHandler::OnApplicationPause(bool paused) { Enable(paused); }

void PushNotificationHandler::Enable(bool isTrue) {
  if (!isLocalNotificationRun) return;
  auto* definition = pushNotificationDefinition.get();
  if (!definition) return;
  auto& service = engine::LocalNotifications::Current();
  // Taken once, so the delays all count from the same moment: Seconds() of 3600 is due one hour
  // after it.
  const auto now = engine::WallClock::now();
  for (const PushNotificationInfo& info : definition->NotificationInfoList()) {
    if (isTrue) {
      service.Send({info.Title(), info.Body(), now + std::chrono::seconds(info.Seconds())}, kChannelId);
      engine::Log::Info("Start notification queued.");
    } else {
      service.CancelAll();
      engine::Log::Info("Start notification cancelled.");
    }
  }
}

PushNotificationDefinition* PushNotificationHandler::StringToDefinition(const std::string& s) {
  return PushNotificationDefinition::CreateFromJson(s);
}

void PushNotificationHandler::RCUpdate(RemoteService::PushNotificationHandlerUpdate record) {
  record.ApplyTo(*this);
  pushNotificationDefinition = record.PushNotificationDefinition();
}

}  // namespace Tavo::HyperCasualGame::PushNotification

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::PushNotification::PushNotificationHandler)
