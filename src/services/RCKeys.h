#pragma once
// The remote keys that are not a component's tuned field: data read whole (the stage list, the
// shop's lists and prices, the reminder list), the debug panel's test number, and the keys the
// service still carries for the other games of the family. A member's name is the remote key,
// written once, in KeyName below.
//
// A tuned value (the character's forces, the camera's pull-back, the goal's forces, the skin
// and sky settings, the reminders' switch) has no key here: its field carries its key, in its
// component's Reflect (see remote_tuning/IRemoteConfigUpdate.h).
#include <array>
#include <string_view>

namespace Tavo::HyperCasualGame::RemoteService {

enum class RCDebug { TestNumber = 0 };
enum class RCGameManager { StageDefinition = 0, ABTestStageDefinitionIndex = 1 };
// The reminders' switch, "IsLocalPushNotification" (0), is the handler's tuned field.
enum class RCPushNotificationHandler { PushNotificationDefinition = 1 };
enum class RCShopHandler {
  SkinDefinition = 0,
  SkinDefinitionV2 = 1,
  UnlockSkin = 2,
  // The numbering jumps to 500 here, which is why KeyName for this enumeration cannot index an
  // array.
  DidoziSkinSelect = 500,
  DidoziRewardSkinSelect = 501,
  ColaSkinSelect = 502,
  ColaRewardSkinSelect = 503,
};
// Keys the service still carries for the other games of the family; nothing reads them here.
enum class RCAIController {
  AI_NormalSpeed = 0,
  AI_CorrectSpeed = 1,
  AI_WrongSpeed = 2,
  AI_CorrectBoostDuration = 3,
  AI_EndMoveToDuration = 4,
  AI_EvenWaitDuration = 5,
};

constexpr std::string_view KeyName(RCDebug) { return "TestNumber"; }
constexpr std::string_view KeyName(RCGameManager k) {
  return k == RCGameManager::StageDefinition ? "StageDefinition" : "ABTestStageDefinitionIndex";
}
constexpr std::string_view KeyName(RCPushNotificationHandler) { return "PushNotificationDefinition"; }
constexpr std::string_view KeyName(RCShopHandler k) {
  switch (k) {
    case RCShopHandler::SkinDefinition: return "SkinDefinition";
    case RCShopHandler::SkinDefinitionV2: return "SkinDefinitionV2";
    case RCShopHandler::UnlockSkin: return "UnlockSkin";
    case RCShopHandler::DidoziSkinSelect: return "DidoziSkinSelect";
    case RCShopHandler::DidoziRewardSkinSelect: return "DidoziRewardSkinSelect";
    case RCShopHandler::ColaSkinSelect: return "ColaSkinSelect";
    case RCShopHandler::ColaRewardSkinSelect: return "ColaRewardSkinSelect";
  }
  return "";
}
constexpr std::string_view KeyName(RCAIController k) {
  constexpr std::array<std::string_view, 6> names{"AI_NormalSpeed",          "AI_CorrectSpeed",      "AI_WrongSpeed",
                                                  "AI_CorrectBoostDuration", "AI_EndMoveToDuration", "AI_EvenWaitDuration"};
  return names[static_cast<std::size_t>(k)];
}

}  // namespace Tavo::HyperCasualGame::RemoteService

namespace Tavo::Metroidvania::RemoteService {

// Lives in another namespace than the enumerations above, so its KeyName overload has to stand
// beside it here.
enum class RCABTestHandler { IsSkyboxFloorChange = 0, SkyboxChangeOnceEvery = 1, SceneIndex = 2, SceneIndexTest = 3 };

constexpr std::string_view KeyName(RCABTestHandler k) {
  constexpr std::array<std::string_view, 4> names{"IsSkyboxFloorChange", "SkyboxChangeOnceEvery", "SceneIndex",
                                                  "SceneIndexTest"};
  return names[static_cast<std::size_t>(k)];
}

}  // namespace Tavo::Metroidvania::RemoteService
