#pragma once
// The desktop remote-configuration service. Its values come from a source: a JSON file holding
// one object of key -> value, or the same served over HTTP(S). Values that are not text are
// taken as their JSON text (300 -> "300", an object -> its JSON).
//
// Like the phone service it stands in for:
// - a fetch within the cache expiration of the last successful one is served from the cache;
// - at most `fetchesPerWindow` fetches reach the source in `throttleWindow`, later ones fail
//   as throttled until the window has passed; after a failed fetch the source is left alone
//   for `failureBackoff`, so a broken server is not asked again at every scene load;
// - fetched values are used only once activated; fetched and active values and the fetch
//   times are kept in the database, so the next run starts with them and needs no network;
// - when the provider starts, it fetches from the source and activates what it got, and the
//   dependency checks answer only after that: the run starts with what the source holds now,
//   as a phone does that synced in the background.
// A fetch that fails (file missing, connection refused, timeout, HTTP error, malformed JSON)
// changes no value and writes one log line naming the source and the reason.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/RemoteConfig.h"

namespace engine {

class ServiceDatabase;
class Worker;

// Whether the network library of this build speaks TLS (the desktop's does, the phone's
// third-party build does not).
bool BuiltWithTls();

struct DesktopRemoteConfigOptions {
  std::string source;        // a file path, or an http:// or https:// URL; empty: offline
  std::string databasePath;  // where the values persist; empty: memory only
  std::chrono::seconds defaultCacheExpiration{12 * 3600};
  int fetchesPerWindow = 5;
  std::chrono::seconds throttleWindow{3600};
  std::chrono::seconds failureBackoff{60};
  // The whole of one fetch from a server (connecting, waiting, reading), not one read of it.
  std::chrono::milliseconds timeout{5000};
  // Whether https sources can be fetched; a build without TLS refuses them at start.
  bool tls = BuiltWithTls();
  bool syncAtStart = true;  // tests of single fetches switch the start-up sync off
  std::function<WallClock::time_point()> clock;  // tests set the time; default: the system clock
};

class DesktopRemoteConfig : public RemoteConfig {
 public:
  explicit DesktopRemoteConfig(DesktopRemoteConfigOptions options);
  ~DesktopRemoteConfig() override;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  std::string GetValue(std::string_view key) const override;
  void Fetch(std::optional<std::chrono::seconds> cacheExpiration, std::function<void(TaskOutcome)> done) override;
  bool Activate() override;
  ConfigInfo Info() const override;

  // Blocks until the background work started so far is done (tests).
  void WaitIdle();
  // How many fetches reached the source (tests).
  int SourceReads() const;

  // What a source may send: larger bodies are refused whole, the values kept as they were.
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;
  // How far ahead a stored throttle may reach.
  static constexpr std::chrono::hours kMaxThrottle{24};

  // Parses the source's text into values; false (with `why`) for anything but one object
  // (nested no deeper than JSON texts may be, at most kMaxBodyBytes).
  static bool ParseValues(const std::string& text, std::map<std::string, std::string>& out, std::string& why);

 private:
  using Values = std::map<std::string, std::string>;
  WallClock::time_point Now() const;
  // One fetch as the service does it (on the worker for a URL); returns how it ended.
  TaskOutcome FetchNow(std::chrono::seconds cacheExpiration);
  bool ReadSource(std::string& text, std::string& why) const;
  // Runs `task` on the worker for a URL, at once otherwise.
  void Run(std::function<void()> task);
  void Load();
  void Persist();

  DesktopRemoteConfigOptions options_;
  std::unique_ptr<ServiceDatabase> db_;
  mutable std::mutex mutex_;
  Values active_, fetched_;
  ConfigInfo info_;
  WallClock::time_point backoffEnd_{};
  std::vector<WallClock::time_point> sourceReads_;  // within the throttle window
  int sourceReadCount_ = 0;
  bool toldOffline_ = false;
  struct Cancel;
  std::shared_ptr<Cancel> cancel_;
  std::unique_ptr<Worker> worker_;  // last: joined before the rest goes
};

}  // namespace engine
