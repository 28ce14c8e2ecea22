#include "engine/platform/DesktopRemoteConfig.h"

#include <httplib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Dispatcher.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceDatabase.h"
#include "engine/platform/Worker.h"

namespace engine {

namespace {

// Matches lower-case schemes at the very start of the string; any other source is treated as a
// file path.
bool IsUrl(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// A URL may carry an access token in its query: log lines name it without the query.
std::string SourceName(const std::string& s) {
  if (s.empty()) return "(no source)";
  if (!IsUrl(s)) return s;
  // A URL ending in c.json?k=1 is logged ending in c.json. Without a query or fragment the search
  // finds nothing and the whole URL is kept.
  return s.substr(0, s.find_first_of("?#"));
}

long long ToSeconds(WallClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
WallClock::time_point FromSeconds(long long s) { return WallClock::time_point(std::chrono::seconds(s)); }

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(DesktopRemoteConfigOptions options)
    : options_(std::move(options)),
      db_(std::make_unique<ServiceDatabase>(options_.databasePath)),
      worker_(std::make_unique<Worker>()) {
  db_->Exec("CREATE TABLE IF NOT EXISTS remote_config (slot TEXT PRIMARY KEY, value TEXT NOT NULL)");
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

// The worker goes first because its jobs use this object's database, mutex and values.
DesktopRemoteConfig::~DesktopRemoteConfig() { worker_.reset(); }

WallClock::time_point DesktopRemoteConfig::Now() const { return options_.clock ? options_.clock() : WallClock::now(); }

// Restores what Persist wrote. A missing slot or unreadable JSON becomes a null value and leaves
// that part empty, so a damaged entry costs the cached values but does not stop the start-up.
void DesktopRemoteConfig::Load() {
  auto read = [&](const char* slot) -> nlohmann::json {
    auto text = db_->QueryOne("SELECT value FROM remote_config WHERE slot = ?", {std::string(slot)});
    if (!text) return {};
    auto j = nlohmann::json::parse(*text, nullptr, false);
    return j.is_discarded() ? nlohmann::json{} : j;
  };
  auto values = [](const nlohmann::json& j) {
    Values out;
    if (j.is_object())
      for (auto& [k, v] : j.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
  };
  active_ = values(read("active"));
  fetched_ = values(read("fetched"));
  const nlohmann::json info = read("info");
  if (info.is_object()) {
    // An absent time becomes 0, the clock's epoch, which FetchNow reads as never fetched.
    info_.fetchTime = FromSeconds(info.value("fetchTime", 0LL));
    info_.throttledEndTime = FromSeconds(info.value("throttledEndTime", 0LL));
  }
}

void DesktopRemoteConfig::Persist() {
  // Called with mutex_ held.
  nlohmann::json info{{"fetchTime", ToSeconds(info_.fetchTime)}, {"throttledEndTime", ToSeconds(info_.throttledEndTime)}};
  const char* sql = "INSERT INTO remote_config (slot, value) VALUES (?, ?) ON CONFLICT(slot) DO UPDATE SET value = excluded.value";
  // One transaction, so the stored sets and their fetch time change together.
  db_->Exec("BEGIN");
  db_->Exec(sql, {std::string("active"), nlohmann::json(active_).dump()});
  db_->Exec(sql, {std::string("fetched"), nlohmann::json(fetched_).dump()});
  db_->Exec(sql, {std::string("info"), info.dump()});
  db_->Exec("COMMIT");
}

// Fills the output only on success, through a local map, so a rejected document leaves the
// caller's values alone.
bool DesktopRemoteConfig::ParseValues(const std::string& text, Values& out, std::string& why) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    why = "malformed JSON at byte " + std::to_string(e.byte);
    return false;
  }
  if (!j.is_object()) {
    why = "expected one JSON object of key -> value";
    return false;
  }
  Values values;
  for (auto& [k, v] : j.items()) {
    // Values are flattened to strings: \"x\" stays x, null becomes empty, and 5, true or a nested
    // object becomes its JSON text.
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
    return Files::Read(src, text, why);
  }
  const auto schemeEnd = src.find("://") + 3;
  // The search starts after the scheme, otherwise its own slashes would match. The host part keeps
  // scheme and port and the path keeps the query; a URL without a path asks for \"/\".
  const auto pathStart = src.find('/', schemeEnd);
  const std::string hostPart = src.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : src.substr(pathStart);
  httplib::Client client(hostPart);
  // The client takes seconds and microseconds apart: 2.5 s becomes 2 and 500000. Connecting,
  // reading and writing each get the full timeout, so a request can last longer than one of them.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.timeout);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(options_.timeout - seconds);
  client.set_connection_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));
  client.set_read_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));
  client.set_write_timeout(static_cast<time_t>(seconds.count()), static_cast<time_t>(micros.count()));
  auto result = client.Get(path);
  if (!result) {
    why = httplib::to_string(result.error());
    return false;
  }
  // Any status but 200 counts as a failure, redirects and other 2xx answers included.
  if (result->status != 200) {
    why = "HTTP status " + std::to_string(result->status);
    return false;
  }
  text = result->body;
  return true;
}

// Tries three things in order: a recent enough fetch answers at once, a throttle or backoff
// refuses, and otherwise the source is read. The lock is released for the read and taken again to
// store the result.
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
    // Forgets reads that have left the window. The oldest remaining one is at the front and
    // decides when a full window opens again: with a 60 s window and the oldest read at 10 s, the
    // throttle ends at 70 s.
    std::erase_if(sourceReads_, [&](auto t) { return now - t >= options_.throttleWindow; });
    if (static_cast<int>(sourceReads_.size()) >= options_.fetchesPerWindow)
      info_.throttledEndTime = std::max(info_.throttledEndTime, sourceReads_.front() + options_.throttleWindow);
    if (now < info_.throttledEndTime || now < backoffEnd_) {
      // The reported end covers the backoff too, so callers see the later of the two.
      info_.throttledEndTime = std::max(info_.throttledEndTime, backoffEnd_);
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      return TaskOutcome::Faulted;
    }
    // Counted before the read, so failed attempts use up the window as well.
    sourceReads_.push_back(now);
    ++sourceReadCount_;
  }
  std::string text, why;
  Values values;
  const bool ok = ReadSource(text, why) && ParseValues(text, values, why);
  std::lock_guard lock(mutex_);
  if (!ok) {
    Log::Warning("Remote configuration: the fetch from " + SourceName(options_.source) + " failed: " + why);
    // Counts from the start of the attempt, not from its failure. The values fetched earlier stay
    // as they were.
    backoffEnd_ = now + options_.failureBackoff;
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    return TaskOutcome::Faulted;
  }
  // Lookups do not see these values until Activate.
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
  // A missing key and a key whose value is empty look the same to the caller.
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
  // Returns false and writes nothing when the fetched values equal the active ones.
  if (active_ == fetched_) return false;
  active_ = fetched_;
  Persist();
  return true;
}

ConfigInfo DesktopRemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// Waits for the worker only; callbacks it posted still need the main-thread dispatcher to run.
void DesktopRemoteConfig::WaitIdle() { worker_->Wait(); }

int DesktopRemoteConfig::SourceReads() const {
  std::lock_guard lock(mutex_);
  // Counts attempts that got past the cache and throttle checks, including those that failed.
  return sourceReadCount_;
}

}  // namespace engine
