#include "services/PushNoticeUI.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/TextLabel.h"
#include "roles/IGameManager.h"
#include "services/PushNotificationHandler.h"

namespace Tavo::HyperCasualGame {

void PushNoticeUI::Start() {
  IGameManager* gm = IGameManager::sSingleton();
  auto* handler = gm ? gm->Found<PushNotification::PushNotificationHandler>() : nullptr;
  auto* label = GetComponent<engine::TextLabel>();
  if (!handler || !label) return;
  std::string text = handler->IsLocalNotificationRun() ? "True" : "False";
  if (auto* definition = handler->PushNotificationDefinition())
    // Appended piece by piece: gcc 12 reads "literal" + string as an overlapping copy (-Wrestrict).
    for (const auto& info : definition->NotificationInfoList()) {
      text += '\n';
      text += std::to_string(info.Seconds());
      text += info.Title();
    }
  label->SetText(text);
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::PushNoticeUI)
