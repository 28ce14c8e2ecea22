/*
 * Gives remote configuration keys a type: code names an enumerator, and the KeyName overload for
 * its enumeration turns it into the text of the key. The overloads are constexpr and return views
 * of string literals, so nothing is allocated and the result stays valid. Each overload sits in
 * the namespace of its enumeration, where argument-dependent lookup finds it, even from a template
 * that knows nothing of these namespaces. Enumerations numbered from 0 without gaps can index an
 * array of names; the one with gaps needs a switch.
 */
#pragma once
// The key enumerations of remote configuration: a member's name is the remote key.
// Each enumeration's names are written once, in KeyName below.
#include <array>
#include <string_view>

namespace Tavo::HyperCasualGame::RemoteService {

enum class RCDebug { TestNumber = 0 };
enum class RCGameManager { StageDefinition = 0, ABTestStageDefinitionIndex = 1 };
enum class RCSkyboxHandler { IsUseSkybox = 0, ChangeOnceEveryStage = 1 };
enum class RCPushNotificationHandler { IsLocalPushNotification = 0, PushNotificationDefinition = 1 };
enum class RCSkinController { SetDefaultIndex = 0 };
// The values double as positions in the name array of KeyName, so they must run from 0 without
// gaps and in the same order as the names.
enum class RCPlayerController {
  VerticalForce = 0,
  DefaultHorizontalForce = 1,
  AddedHorizontalForce = 2,
  MaxHorizontalForce = 3,
  DefaultRotateSpeed = 4,
  AddedRotateSpeed = 5,
  MaxRotateSpeed = 6,
  ReturnDefaultRotateDuration = 7,
  ChangeChipEvery = 8,
  DidoziCollected = 9,
  MinDidoziCollected = 10,
  HitDidoziDrop = 11,
  BounceBackVerticalMultiplier = 12,
  BounceBackHorizontalMultiplier = 13,
  SphereSize = 14,
  MaxMinion = 15,
};
enum class RCCameraHandler { SmoothTime = 0, PullbackDirection = 1, PullbackForce = 2, MinPullbackDuration = 3, MaxPullbackDuration = 4 };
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
enum class RCGoalController { PlayerEndMoveDuration = 0, Force = 1, ScoreMultiplier = 2, MinJumpForce = 3, MaxJumpForce = 4 };
// Keys the service still carries for the other games of the family; nothing reads them here.
enum class RCAIController {
  AI_NormalSpeed = 0,
  AI_CorrectSpeed = 1,
  AI_WrongSpeed = 2,
  AI_CorrectBoostDuration = 3,
  AI_EndMoveToDuration = 4,
  AI_EvenWaitDuration = 5,
};

// The parameter has no name because only its type matters: it picks the overload, and there is a
// single key to return.
constexpr std::string_view KeyName(RCDebug) { return "TestNumber"; }
constexpr std::string_view KeyName(RCGameManager k) {
  // A two-way choice: whatever is not StageDefinition gets the second name, so a third member
  // would need a different form here.
  return k == RCGameManager::StageDefinition ? "StageDefinition" : "ABTestStageDefinitionIndex";
}
constexpr std::string_view KeyName(RCSkyboxHandler k) {
  return k == RCSkyboxHandler::IsUseSkybox ? "IsUseSkybox" : "ChangeOnceEveryStage";
}
constexpr std::string_view KeyName(RCPushNotificationHandler k) {
  return k == RCPushNotificationHandler::IsLocalPushNotification ? "IsLocalPushNotification" : "PushNotificationDefinition";
}
constexpr std::string_view KeyName(RCSkinController) { return "SetDefaultIndex"; }
constexpr std::string_view KeyName(RCPlayerController k) {
  // The size is written out: a 17th name would not compile, while a missing one would leave an
  // empty view at the end.
  constexpr std::array<std::string_view, 16> names{
      "VerticalForce",      "DefaultHorizontalForce",       "AddedHorizontalForce",          "MaxHorizontalForce",
      "DefaultRotateSpeed", "AddedRotateSpeed",             "MaxRotateSpeed",                "ReturnDefaultRotateDuration",
      "ChangeChipEvery",    "DidoziCollected",              "MinDidoziCollected",            "HitDidoziDrop",
      "BounceBackVerticalMultiplier", "BounceBackHorizontalMultiplier", "SphereSize",        "MaxMinion"};
  // A scoped enum does not convert to an index by itself, hence the cast. MaxMinion is 15 and
  // reads the last of the 16 names; a value outside 0 to 15 must not get here, as the access is
  // unchecked.
  return names[static_cast<std::size_t>(k)];
}
constexpr std::string_view KeyName(RCCameraHandler k) {
  constexpr std::array<std::string_view, 5> names{"SmoothTime", "PullbackDirection", "PullbackForce",
                                                  "MinPullbackDuration", "MaxPullbackDuration"};
  return names[static_cast<std::size_t>(k)];
}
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
  // Reached only by a value that is no member, such as a number cast to the enumeration.
  return "";
}
constexpr std::string_view KeyName(RCGoalController k) {
  constexpr std::array<std::string_view, 5> names{"PlayerEndMoveDuration", "Force", "ScoreMultiplier", "MinJumpForce",
                                                  "MaxJumpForce"};
  return names[static_cast<std::size_t>(k)];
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
