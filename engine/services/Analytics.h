#pragma once
// Ports of the analytics family: custom events of the analytics service, the push-messaging
// service's token and messages, the social SDK's app activations, the attribution SDK's
// connect. All fire-and-forget; handlers and completions run on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/RemoteConfig.h"  // TaskOutcome

namespace engine {

class Analytics {
 public:
  // The service's predefined parameter names.
  static constexpr const char* kParameterSuccess = "success";
  static constexpr const char* kParameterValue = "value";

  virtual ~Analytics() = default;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameter, long long value) = 0;

  static Analytics& Current();
  static void SetCurrent(std::shared_ptr<Analytics> provider);
};

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  // (token)
  Event<std::string>& TokenReceived() { return tokenReceived_; }
  // (sender of the message)
  Event<std::string>& MessageReceived() { return messageReceived_; }
  virtual void RequestToken(std::function<void(TaskOutcome, std::string token)> done) = 0;

  static PushMessaging& Current();
  static void SetCurrent(std::shared_ptr<PushMessaging> provider);

 protected:
  Event<std::string> tokenReceived_;
  Event<std::string> messageReceived_;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual void InitAudienceNetwork() = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;

  static SocialSdk& Current();
  static void SetCurrent(std::shared_ptr<SocialSdk> provider);
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  // Connects the SDK's instance for the account key. The key is a secret of the account: no
  // provider logs or stores it.
  virtual void Connect(const std::string& apiKey) = 0;

  static Attribution& Current();
  static void SetCurrent(std::shared_ptr<Attribution> provider);
};

}  // namespace engine
