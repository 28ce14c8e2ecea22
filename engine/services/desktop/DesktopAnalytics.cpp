#include "engine/services/desktop/DesktopAnalytics.h"

#include <random>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/services/desktop/EventRecorder.h"

namespace engine {

void DesktopAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

void DesktopAnalytics::LogEvent(const std::string& name, const std::string& parameter, long long value) {
  // Like the phone service, events are collected whether or not collection was switched on
  // yet; the switch only says the game asked for it.
  if (recorder_) recorder_->Record("event", name, {{parameter, value}});
}

DesktopPushMessaging::DesktopPushMessaging(std::shared_ptr<EventRecorder> recorder) : recorder_(std::move(recorder)) {
  std::random_device rd;
  std::uniform_int_distribution<int> hex(0, 15);
  for (int i = 0; i < 32; ++i) token_ += "0123456789abcdef"[hex(rd)];
}

void DesktopPushMessaging::RequestToken(std::function<void(TaskOutcome, std::string)> done) {
  const bool first = !tokenSent_;
  tokenSent_ = true;
  MainThreadDispatcher::Post([weak = weak_from_this(), first, done = std::move(done), token = token_] {
    auto self = weak.lock();
    if (!self) return;
    // The service raises its token event once, when it first has a token.
    if (first) {
      auto& recorder_ = self->recorder_;
      if (recorder_) recorder_->Record("messaging", "TokenReceived");
      self->tokenReceived_.Invoke(token);
    }
    done(TaskOutcome::Completed, token);
  });
}

void DesktopPushMessaging::Deliver(const std::string& sender) {
  MainThreadDispatcher::Post([weak = weak_from_this(), sender] {
    auto self = weak.lock();
    if (!self) return;
    if (self->recorder_) self->recorder_->Record("messaging", "MessageReceived", {{"from", sender}});
    self->messageReceived_.Invoke(sender);
  });
}

void DesktopSocialSdk::Init(std::function<void()> done) {
  MainThreadDispatcher::Post([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    self->initialized_ = true;
    if (done) done();
  });
}

void DesktopSocialSdk::ActivateApp() {
  if (recorder_) recorder_->Record("social", "ActivateApp");
}

void DesktopAttribution::Connect(const std::string& apiKey) {
  if (recorder_) recorder_->Record("attribution", "Connect", {{"hasKey", !apiKey.empty()}});
}

}  // namespace engine
