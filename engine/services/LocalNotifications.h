#pragma once
// Port of the device's local-notification service: channels, notifications scheduled for a
// time, and cancelling all of the app's pending ones. Main thread only.
#include <memory>
#include <string>

#include "engine/services/RemoteConfig.h"  // WallClock

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's default importance
};

struct LocalNotification {
  std::string title;
  std::string text;
  WallClock::time_point fireTime;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  // Registering a channel again is harmless.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Send(const LocalNotification& notification, const std::string& channelId) = 0;
  virtual void CancelAll() = 0;

  static LocalNotifications& Current();
  // Null puts the default provider back (a queue in memory).
  static void SetCurrent(std::shared_ptr<LocalNotifications> provider);
};

}  // namespace engine
