#pragma once
// The reminders, in scheduling order. Remote configuration may replace the scene's list with a
// text in its JSON form:
//   {"notificationInfoList":[{"timer":{"seconds":0,"minutes":0,"hours":8},
//     "title":"...","body":"...","subtitle":""}]}
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "services/PushNotificationInfo.h"

namespace Tavo::HyperCasualGame::PushNotification {

class PushNotificationDefinition : public engine::ScriptableObject {
 public:
  const std::vector<PushNotificationInfo>& NotificationInfoList() const { return notificationInfoList; }

  // A new definition (owned by the asset registry) read from its JSON form over an empty one;
  // null, with one log line, when the text is not JSON of that shape.
  static PushNotificationDefinition* CreateFromJson(std::string_view json);

  static void Reflect(engine::TypeInfo<PushNotificationDefinition>& t) {
    t.Field("notificationInfoList", &PushNotificationDefinition::notificationInfoList);
  }

 private:
  std::vector<PushNotificationInfo> notificationInfoList;
};

}  // namespace Tavo::HyperCasualGame::PushNotification
