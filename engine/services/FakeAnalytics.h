#pragma once
// Providers of the analytics family for tests: they record what the game sent.
#include <string>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/services/Analytics.h"

namespace engine {

class FakeAnalytics : public Analytics {
 public:
  struct Logged {
    std::string name, parameter;
    long long value;
    bool operator==(const Logged&) const = default;
  };
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
  void LogEvent(const std::string& name, const std::string& parameter, long long value) override {
    events.push_back({name, parameter, value});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.name);
    return out;
  }
  bool collectionEnabled = false;
  std::vector<Logged> events;
};

// Token requests complete at the next frame with `token`; tests raise messages themselves.
class FakePushMessaging : public PushMessaging {
 public:
  void RequestToken(std::function<void(TaskOutcome, std::string)> done) override {
    ++tokenRequests;
    MainThreadDispatcher::Post([done = std::move(done), t = token, o = outcome] { done(o, t); });
  }
  void RaiseToken(const std::string& t) { tokenReceived_.Invoke(t); }
  void RaiseMessage(const std::string& sender) { messageReceived_.Invoke(sender); }
  int Subscribers() const { return static_cast<int>(tokenReceived_.SubscriberCount() + messageReceived_.SubscriberCount()); }

  std::string token = "fake-token";
  TaskOutcome outcome = TaskOutcome::Completed;
  int tokenRequests = 0;
};

class FakeSocialSdk : public SocialSdk {
 public:
  void InitAudienceNetwork() override { ++audienceNetworkInits; }
  void SetDataProcessingOptions(const std::vector<std::string>& options) override { dataProcessingOptions = options; }
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> done) override {
    ++initCalls;
    MainThreadDispatcher::Post([this, done = std::move(done)] {
      initialized = true;
      if (done) done();
    });
  }
  void ActivateApp() override { ++activations; }

  bool initialized = false;
  int audienceNetworkInits = 0, initCalls = 0, activations = 0;
  std::vector<std::string> dataProcessingOptions{"unset"};
};

class FakeAttribution : public Attribution {
 public:
  void Connect(const std::string& apiKey) override { keys.push_back(apiKey); }
  std::vector<std::string> keys;
};

}  // namespace engine
