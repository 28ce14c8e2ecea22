#pragma once
// A remote-configuration service for tests. Values are set directly (`active` as if activated
// long ago, `fetched` for the next activation); the dependency status and the outcome of each
// fetch are scripted. Completions go through the main-thread dispatcher like a real service's,
// so they reach the game at the start of the next frame.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/services/RemoteConfig.h"

namespace engine {

class FakeRemoteConfig : public RemoteConfig {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    ++checkCount;
    MainThreadDispatcher::Post([done = std::move(done), s = status] { done(s); });
  }
  std::string GetValue(std::string_view key) const override {
    auto it = active.find(std::string(key));
    return it == active.end() ? std::string() : it->second;
  }
  void Fetch(std::optional<std::chrono::seconds> cacheExpiration, std::function<void(TaskOutcome)> done) override {
    fetchExpirations.push_back(cacheExpiration);
    info = fetchInfo;
    MainThreadDispatcher::Post([done = std::move(done), o = fetchOutcome] { done(o); });
  }
  bool Activate() override {
    ++activateCount;
    if (!fetched) return false;
    const bool changed = active != *fetched;
    active = *fetched;
    fetched.reset();
    return changed;
  }
  ConfigInfo Info() const override { return info; }

  DependencyStatus status = DependencyStatus::Available;
  TaskOutcome fetchOutcome = TaskOutcome::Completed;
  ConfigInfo fetchInfo;  // what Info() reports once a fetch has ended
  ConfigInfo info;
  std::map<std::string, std::string> active;
  std::optional<std::map<std::string, std::string>> fetched;  // what the next activation makes active
  int checkCount = 0;
  int activateCount = 0;
  std::vector<std::optional<std::chrono::seconds>> fetchExpirations;
};

}  // namespace engine
