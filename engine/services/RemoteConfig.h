#pragma once
// Port of the remote-configuration service: a flat map of text values by key, fetched from
// the service, activated for later reads, and kept by the service across runs.
//
// Every completion handler is called on the main thread (through the main-thread dispatcher,
// so at the start of a later frame), never from the thread that did the work.
//
// The app picks the provider at start-up (SetCurrent); tests install the fake. Without one,
// Current() is the build's default (DefaultProviders.h): a provider with no source, which keeps
// its values in memory and whose every fetch fails as if offline.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whether the service can be used on this device; every value but Available names a reason.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

enum class LastFetchStatus { Success, Failure, Pending };
// Invalid: the last fetch did not fail.
enum class FetchFailureReason { Invalid, Throttled, Error };
// How an asynchronous call ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

std::string_view ToString(DependencyStatus status);
std::string_view ToString(LastFetchStatus status);
std::string_view ToString(FetchFailureReason reason);

using WallClock = std::chrono::system_clock;

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  WallClock::time_point fetchTime{};        // of the last successful fetch; epoch when none
  WallClock::time_point throttledEndTime{};  // fetches fail as throttled until then
};

// "2026-12-23 22:59:17 UTC", for log lines.
std::string FormatTime(WallClock::time_point t);

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // The active value of `key`; empty text when the key has none.
  virtual std::string GetValue(std::string_view key) const = 0;
  // Fetches newer values; a fetch younger than the cache expiration is served from the cache.
  // Without an expiration the service's default applies.
  virtual void Fetch(std::optional<std::chrono::seconds> cacheExpiration, std::function<void(TaskOutcome)> done) = 0;
  // Makes the fetched values the active ones; true when that changed anything.
  virtual bool Activate() = 0;
  virtual ConfigInfo Info() const = 0;

  static RemoteConfig& Current();
  // Null puts the default provider back.
  static void SetCurrent(std::shared_ptr<RemoteConfig> provider);
};

}  // namespace engine
