#pragma once
// The desktop notification service: a queue in a database table ("notifications") that a
// phone's service would keep. Cancelling empties the app's queue. When the provider starts,
// every queued notification whose time has passed is delivered: written to the log as
// "Notification delivered: <title>" and taken off the queue, as the phone would have shown it
// while the game was closed.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/LocalNotifications.h"

namespace engine {

class ServiceDatabase;

class DesktopLocalNotifications : public LocalNotifications {
 public:
  struct Queued {
    std::string channel, title, text;
    WallClock::time_point fireTime;
  };

  // Empty path: a queue in memory. `now` is the start-up time the past-due check uses.
  explicit DesktopLocalNotifications(const std::string& databasePath, WallClock::time_point now = WallClock::now());
  ~DesktopLocalNotifications() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  void Send(const LocalNotification& notification, const std::string& channelId) override;
  void CancelAll() override;

  std::vector<Queued> Pending() const;
  bool HasChannel(const std::string& id) const;

 private:
  std::unique_ptr<ServiceDatabase> db_;
  std::vector<NotificationChannel> channels_;
};

}  // namespace engine
