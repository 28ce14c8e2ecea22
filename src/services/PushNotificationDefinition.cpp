/*
 * Builds a reminder list from JSON text, handing it to the asset registry only once it has been
 * read completely.
 */
#include "services/PushNotificationDefinition.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::PushNotification {

PushNotificationDefinition* PushNotificationDefinition::CreateFromJson(std::string_view json) {
  // Held by the unique_ptr while reading, so a text that fails to parse frees the half-filled
  // object on the way out.
  auto fresh = std::make_unique<PushNotificationDefinition>();
  try {
    engine::JsonUtility::FromJsonOverwrite(json, *fresh);
  } catch (const engine::JsonError& e) {
    engine::Log::Warning(std::string("notification list not replaced: ") + e.what());
    return nullptr;
  }
  return static_cast<PushNotificationDefinition*>(&engine::Assets::Adopt(std::move(fresh)));
}

}  // namespace Tavo::HyperCasualGame::PushNotification

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::PushNotification::PushNotificationDefinition)
