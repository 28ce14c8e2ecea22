#pragma once
// Remote configuration and the analytics events that come with it. Exists once for the run;
// every caller checks that the instance exists first.
//
// On every scene load the game manager calls SetupRemoteConfig: the service's dependency check,
// then the values active now go to the new scene's tuned components (a key without a value
// keeps the scene's value), and a fetch of newer values starts. Fetched values are activated
// at once but reach the components only with the next scene load.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/services/RemoteConfig.h"
#include "engine/reflect/TypeInfo.h"
#include "roles/IRemoteService.h"
#include "services/RCKeys.h"
#include "services/RemoteTuning.h"

namespace Tavo::HyperCasualGame::RemoteService {

class RemoteServiceInit : public IRemoteService {
 public:
  static RemoteServiceInit* sSingleton() { return static_cast<RemoteServiceInit*>(sInstance.get()); }
  bool IsCheckedAndroidSafeToUse() const override { return isCheckedAndroidSafeToUse; }

  const std::string& RewardButtonPressed_GetCoin() const override { return rewardButtonPressed_GetCoin; }
  const std::string& RewardButtonPressed_Roulette() const override { return rewardButtonPressed_Roulette; }
  const std::string& RewardButtonPressed_EndOfStageInShop() const override { return rewardButtonPressed_EndOfStageInShop; }

  // Applies the active remote values to the new scene and fetches newer ones.
  void SetupRemoteConfig();
  void ABTestCustomEventBool(const std::string& name, const std::string& str) override;
  void ABTestCustomEventValue(const std::string& name, int value) override;
  void LogPressedRewardButton(const std::string& pressedLocationStr) override;

  static void Reflect(engine::TypeInfo<RemoteServiceInit>& t) {
    t.Field("isGetDataInstant", &RemoteServiceInit::isGetDataInstant);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void UpdateWithRCValues();
  void FetchDataAsync();
  void FetchComplete(engine::TaskOutcome task);
  void UpdateRCTest();
  void UpdateGameManager();
  void UpdateSkybox();
  void UpdatePushNotification();
  void UpdateSkinController();
  void UpdatePlayerController();
  void UpdateCameraHandler();
  void UpdateShopHandler();
  void UpdateGoalController();
  void StageStartLog();
  void OnTokenReceived(std::string token);
  void OnMessageReceived(std::string sender);

  template <class T>
  std::string GetValueString(T key) const {
    return engine::RemoteConfig::Current().GetValue(KeyName(key));
  }
  // The value read from the key's text (a key that is no component's tuned field).
  template <class T, class V>
  void SetRCValue(T key, V& value) const {
    ReadRemoteValue(engine::RemoteTuning{std::string(KeyName(key))}, value);
  }

  bool isGetDataInstant = false;
  bool isCheckedAndroidSafeToUse = false;
  int testNumber = 0;  // the last "TestNumber" applied, for the debug panel
  std::string rewardButtonPressed_GetCoin = "GetCoin";
  std::string rewardButtonPressed_Roulette = "Roulette";
  std::string rewardButtonPressed_EndOfStageInShop = "EndOfStageInShop";
};

}  // namespace Tavo::HyperCasualGame::RemoteService
