#pragma once
// The game scene with scriptable remote-configuration and notification services (the game
// scene's fixture takes every service down again).
#include <memory>

#include "../game/GameFixture.h"
#include "engine/services/FakeAnalytics.h"
#include "engine/services/FakeLocalNotifications.h"
#include "engine/services/FakeRemoteConfig.h"
#include "services/RemoteServiceInit.h"

namespace servicestest {

using Tavo::HyperCasualGame::RemoteService::RemoteServiceInit;

class ServicesTest : public gametest::GameSceneTest {
 protected:
  ServicesTest() {
    remote = std::make_shared<engine::FakeRemoteConfig>();
    engine::RemoteConfig::SetCurrent(remote);
    notifications = std::make_shared<engine::FakeLocalNotifications>();
    engine::LocalNotifications::SetCurrent(notifications);
    engine::Analytics::SetCurrent(events);
    engine::PushMessaging::SetCurrent(messaging);
    engine::SocialSdk::SetCurrent(social);
    engine::Attribution::SetCurrent(attribution);
  }
  RemoteServiceInit& Remote() {
    RemoteServiceInit* r = RemoteServiceInit::sSingleton();
    if (!r) throw std::runtime_error("no remote service");
    return *r;
  }
  // Loads the scene and steps until the remote service's first check has been answered.
  void LoadChecked() {
    Load();
    ASSERT_TRUE(H().StepUntil([this] { return Remote().IsCheckedAndroidSafeToUse(); }, 10));
  }
  // Reloads the scene as the next stage does and steps until its set-up and fetch have ended.
  void Reload() {
    engine::SceneManager::LoadScene(0);
    H().Step(5);
  }

  std::shared_ptr<engine::FakeRemoteConfig> remote;
  std::shared_ptr<engine::FakeLocalNotifications> notifications;
  std::shared_ptr<engine::FakeAnalytics> events = std::make_shared<engine::FakeAnalytics>();
  std::shared_ptr<engine::FakePushMessaging> messaging = std::make_shared<engine::FakePushMessaging>();
  std::shared_ptr<engine::FakeSocialSdk> social = std::make_shared<engine::FakeSocialSdk>();
  std::shared_ptr<engine::FakeAttribution> attribution = std::make_shared<engine::FakeAttribution>();
};

}  // namespace servicestest
