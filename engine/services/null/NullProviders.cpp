// The providers a phone build falls back to for a port whose SDK it does not carry: each does
// nothing and says once that the service is not there. None draws, stores or sends anything:
// the simulated ad screen and the desktop's files belong to the desktop build alone.
#include <memory>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/services/DefaultProviders.h"

namespace engine {

namespace {

class NullAdMediation : public AdMediation, public std::enable_shared_from_this<NullAdMediation> {
 public:
  void SetSdkKey(const std::string&) override {}
  void Initialize() override {
    Log::Info("ads: this build has no ad network; no ad will fill");
    Later([](NullAdMediation& self) { self.initialized.Invoke(); });
  }
  bool IsInitialized() const override { return true; }
  // No ad ever fills: the game's wait for one ends as a failed load does.
  void Load(AdType type, const std::string& adUnitId) override {
    Later([info = AdInfo{type, adUnitId, {}}](NullAdMediation& self) {
      self.loadFailed.Invoke(info, AdError{204, "no ad network in this build"});
    });
  }
  bool IsReady(AdType, const std::string&) const override { return false; }
  void Show(AdType type, const std::string& adUnitId) override {
    Later([info = AdInfo{type, adUnitId, {}}](NullAdMediation& self) {
      self.displayFailed.Invoke(info, AdError{-1, "no ad network in this build"});
    });
  }
  void Hide(AdType, const std::string&) override {}
  void ShowMediationDebugger() override {}

 private:
  // On the main thread in a later frame, as an SDK answers; not once the provider is gone.
  template <class F>
  void Later(F f) {
    MainThreadDispatcher::Post([weak = weak_from_this(), f = std::move(f)] {
      if (auto self = weak.lock()) f(*self);
    });
  }
};

class NullRemoteConfig : public RemoteConfig {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    if (!told_) Log::Info("remote configuration: this build has none; the scene's values stand");
    told_ = true;
    MainThreadDispatcher::Post([done = std::move(done)] { done(DependencyStatus::Available); });
  }
  std::string GetValue(std::string_view) const override { return {}; }
  void Fetch(std::optional<std::chrono::seconds>, std::function<void(TaskOutcome)> done) override {
    MainThreadDispatcher::Post([done = std::move(done)] { done(TaskOutcome::Faulted); });
  }
  bool Activate() override { return false; }
  ConfigInfo Info() const override { return {LastFetchStatus::Failure, FetchFailureReason::Error, {}, {}}; }

 private:
  bool told_ = false;
};

class NullLocalNotifications : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  void Send(const LocalNotification&, const std::string&) override {}
  void CancelAll() override {}
};

class NullAnalytics : public Analytics {
 public:
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string&, const std::string&, long long) override {}
};

class NullPushMessaging : public PushMessaging {
 public:
  void RequestToken(std::function<void(TaskOutcome, std::string)> done) override {
    MainThreadDispatcher::Post([done = std::move(done)] { done(TaskOutcome::Faulted, {}); });
  }
};

class NullSocialSdk : public SocialSdk {
 public:
  void InitAudienceNetwork() override {}
  void SetDataProcessingOptions(const std::vector<std::string>&) override {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> done) override {
    initialized_ = true;
    if (done) MainThreadDispatcher::Post(std::move(done));
  }
  void ActivateApp() override {}

 private:
  bool initialized_ = false;
};

class NullAttribution : public Attribution {
 public:
  void Connect(const std::string&) override {}
};

class NullProgressionAnalytics : public ProgressionAnalytics {
 public:
  void Initialize() override {}
  void AddProgressionEvent(ProgressionStatus, const std::string&) override {}
};

}  // namespace

std::shared_ptr<AdMediation> MakeDefaultProvider(AdMediation*) { return std::make_shared<NullAdMediation>(); }
std::shared_ptr<RemoteConfig> MakeDefaultProvider(RemoteConfig*) { return std::make_shared<NullRemoteConfig>(); }
std::shared_ptr<LocalNotifications> MakeDefaultProvider(LocalNotifications*) {
  return std::make_shared<NullLocalNotifications>();
}
std::shared_ptr<Analytics> MakeDefaultProvider(Analytics*) { return std::make_shared<NullAnalytics>(); }
std::shared_ptr<PushMessaging> MakeDefaultProvider(PushMessaging*) { return std::make_shared<NullPushMessaging>(); }
std::shared_ptr<SocialSdk> MakeDefaultProvider(SocialSdk*) { return std::make_shared<NullSocialSdk>(); }
std::shared_ptr<Attribution> MakeDefaultProvider(Attribution*) { return std::make_shared<NullAttribution>(); }
std::shared_ptr<ProgressionAnalytics> MakeDefaultProvider(ProgressionAnalytics*) {
  return std::make_shared<NullProgressionAnalytics>();
}

}  // namespace engine
