#pragma once
// Desktop providers of the analytics family. Each writes what the game reports to the log and
// to the shared event recorder (null: the log only).
//   custom events:     kind "event",       name = the event, params {parameter: value}
//   app activations:   kind "social",      name "ActivateApp"
//   attribution:       kind "attribution", name "Connect" (never the key)
//   messaging token:   kind "messaging",   name "TokenReceived" (never the token)
// The push-messaging provider hands out one token per provider, generated at random.
#include <memory>
#include <string>

#include "engine/services/Analytics.h"

namespace engine {

class EventRecorder;

class DesktopAnalytics : public Analytics {
 public:
  explicit DesktopAnalytics(std::shared_ptr<EventRecorder> recorder) : recorder_(std::move(recorder)) {}
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::string& parameter, long long value) override;
  bool IsCollectionEnabled() const { return enabled_; }

 private:
  std::shared_ptr<EventRecorder> recorder_;
  bool enabled_ = false;
};

// Handlers reach the game through the dispatcher; a provider replaced in the meantime is skipped.
class DesktopPushMessaging : public PushMessaging, public std::enable_shared_from_this<DesktopPushMessaging> {
 public:
  explicit DesktopPushMessaging(std::shared_ptr<EventRecorder> recorder);
  void RequestToken(std::function<void(TaskOutcome, std::string token)> done) override;
  // A message as if the service delivered it (tools, tests); handlers run at the next frame.
  void Deliver(const std::string& sender);

 private:
  std::shared_ptr<EventRecorder> recorder_;
  std::string token_;
  bool tokenSent_ = false;
};

class DesktopSocialSdk : public SocialSdk, public std::enable_shared_from_this<DesktopSocialSdk> {
 public:
  explicit DesktopSocialSdk(std::shared_ptr<EventRecorder> recorder) : recorder_(std::move(recorder)) {}
  void InitAudienceNetwork() override { audienceNetwork_ = true; }
  void SetDataProcessingOptions(const std::vector<std::string>& options) override { options_ = options; }
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> done) override;
  void ActivateApp() override;

 private:
  std::shared_ptr<EventRecorder> recorder_;
  bool audienceNetwork_ = false;
  bool initialized_ = false;
  std::vector<std::string> options_;
};

class DesktopAttribution : public Attribution {
 public:
  explicit DesktopAttribution(std::shared_ptr<EventRecorder> recorder) : recorder_(std::move(recorder)) {}
  void Connect(const std::string& apiKey) override;

 private:
  std::shared_ptr<EventRecorder> recorder_;
};

}  // namespace engine
