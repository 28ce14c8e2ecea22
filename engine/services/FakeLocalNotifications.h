#pragma once
// A local-notification service for tests: records channels, the pending queue and cancels.
#include <vector>

#include "engine/services/LocalNotifications.h"

namespace engine {

class FakeLocalNotifications : public LocalNotifications {
 public:
  struct Sent {
    LocalNotification notification;
    std::string channel;
  };
  void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
  void Send(const LocalNotification& n, const std::string& channelId) override { pending.push_back({n, channelId}); }
  void CancelAll() override {
    pending.clear();
    ++cancelCount;
  }

  std::vector<NotificationChannel> channels;
  std::vector<Sent> pending;
  int cancelCount = 0;
};

}  // namespace engine
