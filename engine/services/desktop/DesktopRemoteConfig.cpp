#include "engine/services/desktop/DesktopRemoteConfig.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Dispatcher.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/services/desktop/ServiceDatabase.h"
#include "engine/services/Worker.h"

namespace engine {

namespace {

bool IsUrl(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// The "user:password@" of a URL's host part, if any (without the "@").
std::string UserInfo(const std::string& url) {
  const auto hostStart = url.find("://") + 3;
  const auto hostEnd = url.find_first_of("/?#", hostStart);
  const auto at = url.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd - 1);
  if (at == std::string::npos || at < hostStart) return {};
  return url.substr(hostStart, at - hostStart);
}

std::string WithoutUserInfo(const std::string& url) {
  const std::string user = UserInfo(url);
  if (user.empty()) return url;
  const auto hostStart = url.find("://") + 3;
  return url.substr(0, hostStart) + url.substr(hostStart + user.size() + 1);
}

// A URL may carry a password before its host and an access token in its query: log lines
// name it without either.
std::string SourceName(const std::string& s) {
  if (s.empty()) return "(no source)";
  if (!IsUrl(s)) return s;
  const std::string bare = WithoutUserInfo(s);
  return bare.substr(0, bare.find_first_of("?#"));
}

long long ToSeconds(WallClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Stored times come from a file anybody can edit: anything outside [epoch, `latest`] is
// clamped before it becomes a time point (the system clock's nanoseconds overflow long before
// a long long of seconds does).
WallClock::time_point FromSeconds(long long s, WallClock::time_point latest) {
  const long long limit = std::max(0LL, ToSeconds(latest));
  return WallClock::time_point(std::chrono::seconds(std::clamp(s, 0LL, limit)));
}

}  // namespace

bool BuiltWithTls() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

// Lets the destructor end a fetch that is waiting on a server, instead of waiting for it.
struct DesktopRemoteConfig::Cancel {
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;
};

DesktopRemoteConfig::DesktopRemoteConfig(DesktopRemoteConfigOptions options)
    : options_(std::move(options)),
      db_(std::make_unique<ServiceDatabase>(options_.databasePath)),
      cancel_(std::make_shared<Cancel>()),
      worker_(std::make_unique<Worker>()) {
  if (options_.source.rfind("https://", 0) == 0 && !options_.tls) {
    // The phone's third-party build has no TLS: say so once, rather than fail every fetch.
    Log::Warning("Remote configuration: " + SourceName(options_.source) +
                 " needs TLS, which this build does not have; the stored values stay in use");
    options_.source.clear();
  }
  db_->SetSchema("CREATE TABLE IF NOT EXISTS remote_config (slot TEXT PRIMARY KEY, value TEXT NOT NULL)");
  Load();
  // The start-up sync runs while the first scene loads; the dependency check, queued after it,
  // answers once it is done.
  if (!options_.source.empty() && options_.syncAtStart)
    Run([this] {
      if (FetchNow(std::chrono::seconds(0)) == TaskOutcome::Completed) Activate();
    });
}

void DesktopRemoteConfig::Run(std::function<void()> task) {
  // A server is asked on the worker, so a slow one holds up no frame. A file is read at once:
  // then its values, and the answers to the game's calls, come at the same frame of every run
  // with the same input, not whenever a thread got round to them (a stage list given as a file
  // must be the one the first stage is laid out from).
  if (IsUrl(options_.source)) worker_->Post(std::move(task));
  else task();
}

DesktopRemoteConfig::~DesktopRemoteConfig() {
  // A fetch still waiting on a server is ended, so the exit waits for no network.
  {
    std::lock_guard lock(cancel_->mutex);
    cancel_->cancelled = true;
  }
  cancel_->wake.notify_all();
  worker_.reset();
}

WallClock::time_point DesktopRemoteConfig::Now() const { return options_.clock ? options_.clock() : WallClock::now(); }

void DesktopRemoteConfig::Load() {
  // The rows are kept in the player's store, which anybody can edit: a row that is not what
  // this provider writes loads as nothing, with one line, and never stops a start.
  auto damaged = [](const char* slot, const std::string& why) {
    Log::Warning(std::string("Remote configuration: the stored ") + slot + " row is damaged (" + why + "); it is left out");
  };
  auto read = [&](const char* slot) -> nlohmann::json {
    auto text = db_->QueryOne("SELECT value FROM remote_config WHERE slot = ?", {std::string(slot)});
    if (!text) return {};
    if (text->size() > kMaxBodyBytes) {
      damaged(slot, "larger than " + std::to_string(kMaxBodyBytes) + " bytes");
      return {};
    }
    try {
      nlohmann::json j = JsonUtility::Parse(*text, "JSON text");
      if (!j.is_object()) damaged(slot, "not a JSON object");
      return j.is_object() ? j : nlohmann::json{};
    } catch (const JsonError& e) {
      damaged(slot, e.what());
      return {};
    }
  };
  auto values = [&](const char* slot) {
    Values out;
    bool skipped = false;
    const nlohmann::json row = read(slot);
    for (auto& [k, v] : row.items()) {
      if (v.is_string()) out[k] = v.get<std::string>();
      else skipped = true;
    }
    if (skipped) damaged(slot, "values that are not text");
    return out;
  };
  active_ = values("active");
  fetched_ = values("fetched");
  const nlohmann::json info = read("info");
  const auto now = Now();
  auto time = [&](const char* key, WallClock::time_point latest) {
    if (!info.contains(key)) return WallClock::time_point{};
    const nlohmann::json& v = info[key];
    if (!v.is_number_integer()) {
      damaged("info", std::string(key) + " is not a whole number of seconds");
      return WallClock::time_point{};
    }
    // Text of a number at or above zero reads as unsigned, which may be past a long long.
    const long long s = v.is_number_unsigned()
                            ? static_cast<long long>(std::min<unsigned long long>(
                                  v.get<unsigned long long>(), std::numeric_limits<long long>::max()))
                            : v.get<long long>();
    return FromSeconds(s, latest);
  };
  // A fetch is never later than now (else the cache would never expire), and no throttle
  // reaches further than a day ahead, whatever the clock said when it was written.
  info_.fetchTime = time("fetchTime", now);
  info_.throttledEndTime = time("throttledEndTime", now + kMaxThrottle);
}

void DesktopRemoteConfig::Persist() {
  // Called with mutex_ held.
  nlohmann::json info{{"fetchTime", ToSeconds(info_.fetchTime)}, {"throttledEndTime", ToSeconds(info_.throttledEndTime)}};
  const char* sql = "INSERT INTO remote_config (slot, value) VALUES (?, ?) ON CONFLICT(slot) DO UPDATE SET value = excluded.value";
  // Under another process's lock the rows wait in memory (the values are in use already) and
  // are written when it has gone, at the latest as the provider closes.
  db_->Write({{sql, {std::string("active"), nlohmann::json(active_).dump()}},
              {sql, {std::string("fetched"), nlohmann::json(fetched_).dump()}},
              {sql, {std::string("info"), info.dump()}}});
}

bool DesktopRemoteConfig::ParseValues(const std::string& text, Values& out, std::string& why) {
  if (text.size() > kMaxBodyBytes) {
    why = "larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    return false;
  }
  nlohmann::json j;
  try {
    // Bounded nesting: writing a value back out as text recurses once per level.
    j = JsonUtility::Parse(text, "malformed JSON");
  } catch (const JsonError& e) {
    why = e.what();
    return false;
  }
  if (!j.is_object()) {
    why = "expected one JSON object of key -> value";
    return false;
  }
  Values values;
  for (auto& [k, v] : j.items()) {
    if (v.is_string()) values[k] = v.get<std::string>();
    else if (v.is_null()) values[k] = "";
    else values[k] = v.dump();
  }
  out = std::move(values);
  return true;
}

bool DesktopRemoteConfig::ReadSource(std::string& text, std::string& why) const {
  const std::string& src = options_.source;
  if (src.empty()) {
    why = "offline";
    return false;
  }
  if (!IsUrl(src)) {
    std::error_code error;
    const auto size = std::filesystem::file_size(src, error);
    if (!error && size > kMaxBodyBytes) {
      why = "larger than " + std::to_string(kMaxBodyBytes) + " bytes";
      return false;
    }
    return Files::Read(src, text, why);
  }
  const std::string user = UserInfo(src);
  const std::string bare = WithoutUserInfo(src);
  const auto schemeEnd = bare.find("://") + 3;
  const auto pathStart = bare.find('/', schemeEnd);
  const std::string hostPart = bare.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : bare.substr(pathStart);
  httplib::Client client(hostPart);
  if (!user.empty()) {
    const auto colon = user.find(':');
    client.set_basic_auth(user.substr(0, colon), colon == std::string::npos ? "" : user.substr(colon + 1));
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.timeout);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(options_.timeout - seconds);
  client.set_connection_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));
  client.set_read_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));
  client.set_write_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));

  // The library's time-outs are per read: a server sending a byte a second would never time
  // out. A watchdog ends the request when the whole fetch has taken its time, or at once when
  // the provider goes.
  const auto deadline = std::chrono::steady_clock::now() + options_.timeout;
  bool done = false, stopped = false;
  std::thread watchdog([&, cancel = cancel_] {
    std::unique_lock lock(cancel->mutex);
    cancel->wake.wait_until(lock, deadline, [&] { return done || cancel->cancelled; });
    if (done) return;
    stopped = true;
    client.stop();
  });
  int status = 0;
  bool tooLarge = false;
  std::string body;
  auto result = client.Get(
      path,
      [&](const httplib::Response& response) {
        status = response.status;
        return status == 200;
      },
      [&](const char* data, std::size_t length) {
        if (body.size() + length > kMaxBodyBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
  {
    std::lock_guard lock(cancel_->mutex);
    done = true;
  }
  cancel_->wake.notify_all();
  watchdog.join();
  if (tooLarge) {
    why = "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    return false;
  }
  if (status != 0 && status != 200) {
    why = "HTTP status " + std::to_string(status);
    return false;
  }
  if (stopped) {
    why = "no answer within " + std::to_string(options_.timeout.count()) + " ms";
    return false;
  }
  if (!result) {
    why = httplib::to_string(result.error());
    return false;
  }
  text = std::move(body);
  return true;
}

TaskOutcome DesktopRemoteConfig::FetchNow(std::chrono::seconds cacheExpiration) {
  const auto now = Now();
  {
    std::lock_guard lock(mutex_);
    const bool haveFetch = info_.fetchTime != WallClock::time_point{};
    if (haveFetch && now - info_.fetchTime < cacheExpiration) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      return TaskOutcome::Completed;
    }
    std::erase_if(sourceReads_, [&](auto t) { return now - t >= options_.throttleWindow; });
    if (static_cast<int>(sourceReads_.size()) >= options_.fetchesPerWindow)
      info_.throttledEndTime = std::max(info_.throttledEndTime, sourceReads_.front() + options_.throttleWindow);
    if (now < info_.throttledEndTime || now < backoffEnd_) {
      info_.throttledEndTime = std::max(info_.throttledEndTime, backoffEnd_);
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      return TaskOutcome::Faulted;
    }
    sourceReads_.push_back(now);
    ++sourceReadCount_;
  }
  std::string text, why;
  Values values;
  bool ok = false;
  try {
    ok = ReadSource(text, why) && ParseValues(text, values, why);
  } catch (const std::exception& e) {
    // The network library throws for what it cannot do (a scheme it was built without): that
    // is a failed fetch like any other.
    why = e.what();
  }
  std::lock_guard lock(mutex_);
  if (!ok) {
    if (options_.source.empty()) {
      // Offline is what a run without a source expects: one line for the run, not one a stage.
      Log::Debug("Remote configuration: the fetch from " + SourceName(options_.source) + " failed: " + why);
      if (!toldOffline_) Log::Info("remote configuration: offline, using stored values");
      toldOffline_ = true;
    } else {
      Log::Warning("Remote configuration: the fetch from " + SourceName(options_.source) + " failed: " + why);
    }
    backoffEnd_ = now + options_.failureBackoff;
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    return TaskOutcome::Faulted;
  }
  fetched_ = std::move(values);
  info_.fetchTime = now;
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.lastFetchFailureReason = FetchFailureReason::Invalid;
  Persist();
  return TaskOutcome::Completed;
}

void DesktopRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  auto answer = [done = std::move(done)]() mutable {
    MainThreadDispatcher::Post([done = std::move(done)] { done(DependencyStatus::Available); });
  };
  // Without a source there is no sync to wait for: answer at the next frame, every time, so
  // that offline runs (tests, bots) are the same frame by frame.
  Run(std::move(answer));
}

std::string DesktopRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = active_.find(std::string(key));
  return it == active_.end() ? std::string() : it->second;
}

void DesktopRemoteConfig::Fetch(std::optional<std::chrono::seconds> cacheExpiration, std::function<void(TaskOutcome)> done) {
  {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  const auto expiration = cacheExpiration.value_or(options_.defaultCacheExpiration);
  auto fetch = [this, expiration, done = std::move(done)]() mutable {
    const TaskOutcome outcome = FetchNow(expiration);
    MainThreadDispatcher::Post([done = std::move(done), outcome] { done(outcome); });
  };
  Run(std::move(fetch));
}

bool DesktopRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (active_ == fetched_) return false;
  active_ = fetched_;
  Persist();
  return true;
}

ConfigInfo DesktopRemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void DesktopRemoteConfig::WaitIdle() { worker_->Wait(); }

int DesktopRemoteConfig::SourceReads() const {
  std::lock_guard lock(mutex_);
  return sourceReadCount_;
}

}  // namespace engine
