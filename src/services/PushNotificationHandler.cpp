#include "services/PushNotificationHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::PushNotification::PushNotificationHandler)
