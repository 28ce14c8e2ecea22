#pragma once
// One reminder: a delay from the moment the app goes to the background, and its texts.
#include <cstdint>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "helper/Timer.h"

namespace Tavo::HyperCasualGame::PushNotification {

class PushNotificationInfo {
 public:
  PushNotificationInfo() = default;
  PushNotificationInfo(Helper::Timer timer, std::string title, std::string body, std::string subtitle)
      : timer(timer), title(std::move(title)), body(std::move(body)), subtitle(std::move(subtitle)) {}

  std::int64_t Seconds() const { return timer.GetSeconds(); }
  const std::string& Title() const { return title; }
  const std::string& Body() const { return body; }
  const std::string& Subtitle() const { return subtitle; }

  static void Reflect(engine::TypeInfo<PushNotificationInfo>& t) {
    t.Field("timer", &PushNotificationInfo::timer)
        .Field("title", &PushNotificationInfo::title)
        .Field("body", &PushNotificationInfo::body)
        .Field("subtitle", &PushNotificationInfo::subtitle);
  }

 private:
  Helper::Timer timer;
  std::string title;
  std::string body;
  std::string subtitle;  // carried along; the notification does not show it
};

}  // namespace Tavo::HyperCasualGame::PushNotification
