#include "services/RemoteServiceInit.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "character/PlayerController.h"
#include "camera_view/CameraHandler.h"
#include "debugging/GameDebugUI.h"
#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "goal/GoalController.h"
#include "helper/CoroutineHelper.h"
#include "helper/StringHelper.h"
#include "services/PushNotificationHandler.h"
#include "setting/SkyboxHandler.h"
#include "shop/ShopHandler.h"
#include "skin/SkinController.h"
#include "stage/IStageList.h"

namespace Tavo::HyperCasualGame::RemoteService {

namespace {

// A remote value as a log line shows it: a stage list can be megabytes, logged at every load.
std::string Preview(const std::string& text) {
  constexpr std::size_t kShown = 200;
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown) + " ... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

void RemoteServiceInit::Awake() {
  if (sInstance && sInstance.get() != this) {
    engine::Object::DontDestroyOnLoad(&gameObject());
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void RemoteServiceInit::SetupRemoteConfig() {
  engine::Log::Info("Setting up remote configuration");
  // The check answers through a callback that may run after this component is gone, so the
  // callback holds a Ref and tests it before touching anything.
  engine::Ref<RemoteServiceInit> self(this);
  engine::RemoteConfig::Current().CheckDependencies([self](engine::DependencyStatus status) {
    if (!self) return;
    engine::Log::Info("Dependency status: " + std::string(engine::ToString(status)));
    if (status == engine::DependencyStatus::Available) {
      self->Initialize();
    } else {
      engine::Log::Error("Could not resolve all remote configuration dependencies: " + std::string(engine::ToString(status)));
    }
    // Set for either outcome: it tells that the check has ended, not that the dependencies are
    // available.
    self->isCheckedAndroidSafeToUse = true;
  });
}

// Runs only once the dependencies are available. The values at hand are applied before the fetch
// starts, so the game does not wait for the network to be configured.
void RemoteServiceInit::Initialize() {
  // Every scene load subscribes again; the component lives for the run, so the previous
  // load's subscription goes first, or each message would be logged once per stage played.
  auto& messaging = engine::PushMessaging::Current();
  messaging.TokenReceived().Unsubscribe(this, &RemoteServiceInit::OnTokenReceived);
  messaging.MessageReceived().Unsubscribe(this, &RemoteServiceInit::OnMessageReceived);
  messaging.TokenReceived().Subscribe(this, &RemoteServiceInit::OnTokenReceived);
  messaging.MessageReceived().Subscribe(this, &RemoteServiceInit::OnMessageReceived);
  engine::Analytics::Current().SetAnalyticsCollectionEnabled(true);
  // Captures nothing, so it needs no Ref. The token itself is left unnamed and unused, and an
  // outcome other than Completed logs nothing.
  messaging.RequestToken([](engine::TaskOutcome outcome, std::string) {
    if (outcome == engine::TaskOutcome::Completed) engine::Log::Info("Instance token received");
  });
  UpdateWithRCValues();
  FetchDataAsync();
  engine::Log::Info("Remote configuration initialized");
  StageStartLog();
}

void RemoteServiceInit::UpdateWithRCValues() {
  UpdateRCTest();
  UpdateGameManager();
  UpdateSkybox();
  UpdatePushNotification();
  UpdateSkinController();
  UpdatePlayerController();
  UpdateCameraHandler();
  UpdateShopHandler();
  if (IGameManager* gm = IGameManager::sSingleton())
    if (auto* push = gm->Found<PushNotification::PushNotificationHandler>()) push->Enable(false);
  engine::Ref<RemoteServiceInit> self(this);
  Helper::CoroutineHelper::WaitFor(1.0f, [self] {
    if (self) self->UpdateGoalController();
  });
}

void RemoteServiceInit::UpdateRCTest() {
  // Starts from 0 rather than from the number of the previous run, so an old value cannot linger
  // as the default.
  testNumber = 0;
  SetRCValue(RCDebug::TestNumber, testNumber);
  // The debug panel is found by type (it is hidden unless debugging is on): reaching it through
  // the UI handler would make this folder include the UI's, which includes this one.
  if (auto* panel = engine::GameObject::FindObjectOfType<Debugging::GameDebugUI>(true))
    panel->UpdateRCValue(std::to_string(testNumber));
}

void RemoteServiceInit::UpdateGameManager() {
  IGameManager* gm = IGameManager::sSingleton();
  const std::string text = GetValueString(RCGameManager::StageDefinition);
  if (!gm || text.empty()) return;
  auto* before = gm->Found<Stage::IStageList>()->StageCollidableDefinitionData();
  gm->Found<Stage::IStageList>()->UpdateCollidableDefinitionData(text);
  // Text that is not a stage list is logged by the reader and leaves the list as it was.
  if (gm->Found<Stage::IStageList>()->StageCollidableDefinitionData() != before) engine::Log::Info("Stage Definition Updated \n" + Preview(text));
}

void RemoteServiceInit::UpdateSkybox() {
  IGameManager* gm = IGameManager::sSingleton();
  if (Setting::SkyboxHandler* sky = gm ? gm->Found<Setting::SkyboxHandler>() : nullptr) Tune<SkyboxHandlerUpdate>(*sky);
}

void RemoteServiceInit::UpdatePushNotification() {
  IGameManager* gm = IGameManager::sSingleton();
  PushNotification::PushNotificationHandler* push = gm ? gm->Found<PushNotification::PushNotificationHandler>() : nullptr;
  if (!push) return;
  auto* receiver = push->gameObject().GetComponent<IRemoteConfigUpdate<PushNotificationHandlerUpdate>>();
  if (!receiver) return;
  auto record = ReadTunedValues<PushNotificationHandlerUpdate>(*push);
  // The reminder list is a data asset, not a tuned field: the remote text, when it describes one,
  // replaces the scene's.
  PushNotification::PushNotificationDefinition* definition = push->PushNotificationDefinition();
  const std::string text = GetValueString(RCPushNotificationHandler::PushNotificationDefinition);
  if (!text.empty())
    if (auto* remote = push->StringToDefinition(text)) definition = remote;
  record.SetPushNotificationDefinition(definition);
  receiver->RCUpdate(record);
}

void RemoteServiceInit::UpdateSkinController() {
  IGameManager* gm = IGameManager::sSingleton();
  Character::PlayerController* player = gm ? gm->Found<Character::PlayerController>() : nullptr;
  if (Character::Skin::SkinController* skins = player ? player->SkinController() : nullptr)
    Tune<SkinControllerUpdate>(*skins);
}

void RemoteServiceInit::UpdatePlayerController() {
  IGameManager* gm = IGameManager::sSingleton();
  if (Character::PlayerController* p = gm ? gm->Found<Character::PlayerController>() : nullptr) Tune<PlayerControllerUpdate>(*p);
}

void RemoteServiceInit::UpdateCameraHandler() {
  IGameManager* gm = IGameManager::sSingleton();
  if (CameraView::CameraHandler* cam = gm ? gm->Found<CameraView::CameraHandler>() : nullptr) Tune<CameraHandlerUpdate>(*cam);
}

void RemoteServiceInit::UpdateShopHandler() {
  IGameManager* gm = IGameManager::sSingleton();
  Shop::ShopHandler* shop = gm ? gm->Found<Shop::ShopHandler>() : nullptr;
  if (!shop) return;
  using Group = Shop::SkinGroupType;
  const std::string prices = GetValueString(RCShopHandler::SkinDefinitionV2);
  // Text that is not a skin definition is logged by the shop and changes no price.
  if (!prices.empty() && shop->UpdateSkinDefinitionPrice(prices))
    engine::Log::Info("Skin Definition Price Updated \n" + Preview(prices));
  const std::pair<RCShopHandler, Group> lists[] = {{RCShopHandler::DidoziSkinSelect, Group::Default},
                                                   {RCShopHandler::DidoziRewardSkinSelect, Group::Reward},
                                                   {RCShopHandler::ColaSkinSelect, Group::Cola},
                                                   {RCShopHandler::ColaRewardSkinSelect, Group::RewardCola},
                                                   {RCShopHandler::UnlockSkin, Group::Unlock}};
  for (const auto& [key, group] : lists) {
    const std::string text = GetValueString(key);
    if (!text.empty()) shop->UpdateSkinSelect(text, group);
  }
}

void RemoteServiceInit::UpdateGoalController() {
  // Looked up now, a second after the set-up: the goal is part of the scene by then.
  if (auto* goal = engine::GameObject::FindObjectOfType<Goal::GoalController>()) Tune<GoalControllerUpdate>(*goal);
}

// Returns at once; the outcome arrives in FetchComplete, provided the component still exists by
// then.
void RemoteServiceInit::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::Ref<RemoteServiceInit> self(this);
  std::optional<std::chrono::seconds> expiration;
  // With isGetDataInstant set, an expiration of zero seconds is passed; otherwise the optional
  // stays empty and Fetch is given no expiration.
  if (isGetDataInstant) expiration = std::chrono::seconds(0);
  engine::RemoteConfig::Current().Fetch(expiration, [self](engine::TaskOutcome task) {
    if (self) self->FetchComplete(task);
  });
}

void RemoteServiceInit::FetchComplete(engine::TaskOutcome task) {
  if (task == engine::TaskOutcome::Canceled) engine::Log::Info("Fetch canceled.");
  // A failed fetch is what every run without a network sees: the provider says it once, these
  // lines are for a closer look.
  else if (task == engine::TaskOutcome::Faulted) engine::Log::Debug("Fetch encountered an error.");
  else engine::Log::Info("Fetch completed successfully!");

  auto& service = engine::RemoteConfig::Current();
  const engine::ConfigInfo info = service.Info();
  engine::Log::Write(info.lastFetchStatus == engine::LastFetchStatus::Failure ? engine::LogLevel::Debug : engine::LogLevel::Info,
                     engine::ToString(info.lastFetchStatus));
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      engine::Log::Info("activate fetched");
      service.Activate();
      engine::Log::Info("Remote data loaded and ready (last fetch time " + engine::FormatTime(info.fetchTime) + ").");
      break;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Log::Debug("Fetch throttled until " + engine::FormatTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
        engine::Log::Debug("Fetch failed for unknown reason");
      break;
    case engine::LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
  }
}

void RemoteServiceInit::StageStartLog() {
  IGameManager* gm = IGameManager::sSingleton();
  const int stage = gm ? gm->Stage() : 0;
  // Stage() counts from 0 and the event from 1: Stage() of 4 is reported as stage 5, and without a
  // game manager it is reported as stage 1.
  ABTestCustomEventBool("StageStart", Helper::StringHelper::AddSymbolInFront('0', 3, std::to_string(stage + 1)));
}

// The text becomes part of the event name and the value is a constant 1, so each text is counted
// as an event of its own: "Reward" with "Shop" logs "RewardShop".
void RemoteServiceInit::ABTestCustomEventBool(const std::string& name, const std::string& str) {
  engine::Analytics::Current().LogEvent(name + str, engine::Analytics::kParameterSuccess, 1);
  engine::Log::Info("AB test " + name + str + " logged");
}

// Here the event name stays fixed and the number travels as the value parameter, which suits
// quantities better than one event per value.
void RemoteServiceInit::ABTestCustomEventValue(const std::string& name, int value) {
  engine::Analytics::Current().LogEvent(name, engine::Analytics::kParameterValue, value);
}

void RemoteServiceInit::LogPressedRewardButton(const std::string& pressedLocationStr) {
  ABTestCustomEventBool("Reward", pressedLocationStr);
}

void RemoteServiceInit::OnTokenReceived(std::string) {
  // The token identifies the device to the messaging service: it stays out of the log.
  engine::Log::Info("Received Registration Token");
}

void RemoteServiceInit::OnMessageReceived(std::string sender) {
  engine::Log::Info("Received a new message from: " + sender);
}

void RemoteServiceInit::OnDestroy() {
  if (sInstance.get() != this) return;
  auto& messaging = engine::PushMessaging::Current();
  messaging.TokenReceived().Unsubscribe(this, &RemoteServiceInit::OnTokenReceived);
  messaging.MessageReceived().Unsubscribe(this, &RemoteServiceInit::OnMessageReceived);
}

// Exposes whether the dependency check has ended and the last test number, the two fields that
// change as the set-up proceeds.
void RemoteServiceInit::DumpState(nlohmann::json& out) const {
  out["isCheckedAndroidSafeToUse"] = isCheckedAndroidSafeToUse;
  out["TestNumber"] = testNumber;
}

}  // namespace Tavo::HyperCasualGame::RemoteService

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::RemoteService::RemoteServiceInit)
