#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/core/Dispatcher.h"
#include "engine/services/desktop/DesktopRemoteConfig.h"
#include "engine/services/desktop/ServiceDatabase.h"
#include "engine/services/Worker.h"
#include "engine/testing/Harness.h"

namespace {

using namespace std::chrono_literals;
using engine::DesktopRemoteConfig;
using engine::DesktopRemoteConfigOptions;
using engine::LastFetchStatus;
using engine::TaskOutcome;

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() : dir("remote") { h.NewScene(); }

  DesktopRemoteConfigOptions Options(const std::string& source) {
    DesktopRemoteConfigOptions o;
    o.source = source;
    o.databasePath = dir.Path("store.db");
    o.clock = [this] { return now; };
    o.timeout = 500ms;
    o.syncAtStart = false;
    return o;
  }
  // Runs one fetch to its end and returns how it ended (its completion comes with a frame).
  TaskOutcome FetchAndWait(DesktopRemoteConfig& rc, std::optional<std::chrono::seconds> expiration) {
    std::optional<TaskOutcome> outcome;
    rc.Fetch(expiration, [&](TaskOutcome o) { outcome = o; });
    rc.WaitIdle();
    h.Step();
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(TaskOutcome::Canceled);
  }

  engine::testing::Harness h;
  platformtest::ScratchDir dir;
  engine::WallClock::time_point now = engine::WallClock::time_point(1'800'000'000s);
};

TEST_F(RemoteConfigTest, ValuesOfTheSourceAreTakenAsText) {
  std::map<std::string, std::string> v;
  std::string why;
  ASSERT_TRUE(DesktopRemoteConfig::ParseValues(R"({"A":"300","B":300,"C":true,"D":{"x":1},"E":null})", v, why));
  EXPECT_EQ(v["A"], "300");
  EXPECT_EQ(v["B"], "300");
  EXPECT_EQ(v["C"], "true");
  EXPECT_EQ(v["D"], R"({"x":1})");
  EXPECT_EQ(v["E"], "");
  for (const char* bad : {"{\"A\":", "[1,2]", "\"text\"", ""}) {
    std::map<std::string, std::string> keep{{"K", "1"}};
    EXPECT_FALSE(DesktopRemoteConfig::ParseValues(bad, keep, why)) << bad;
    EXPECT_EQ(keep.at("K"), "1") << bad;
  }
}

TEST_F(RemoteConfigTest, FetchedValuesAreUsedOnlyOnceActivatedAndOutliveTheRun) {
  const std::string file = dir.Write("values.json", R"({"VerticalForce":"300"})");
  {
    DesktopRemoteConfig rc(Options(file));
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.Info().fetchTime, now);
    EXPECT_EQ(rc.GetValue("VerticalForce"), "");
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_FALSE(rc.Activate());  // nothing new
  }
  // The next run: no source at all, the same database.
  DesktopRemoteConfig offline(Options(""));
  EXPECT_EQ(offline.GetValue("VerticalForce"), "300");
  EXPECT_EQ(offline.Info().fetchTime, now);
}

TEST_F(RemoteConfigTest, AFailedFetchChangesNothingAndLogsOneLine) {
  const std::string good = dir.Write("good.json", R"({"VerticalForce":"300"})");
  {
    DesktopRemoteConfig rc(Options(good));
    FetchAndWait(rc, 0s);
    rc.Activate();
  }
  struct Case {
    const char* name;
    std::string source;
  };
  const std::vector<Case> cases{
      {"malformed", dir.Write("bad.json", "{\"VerticalForce\": 12")},
      {"not an object", dir.Write("list.json", "[1]")},
      {"missing file", dir.Path("missing.json")},
      {"refused connection", "http://127.0.0.1:1/values.json"},
      {"offline", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now += 1h;
    DesktopRemoteConfig rc(Options(c.source));
    h.log().Clear();
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Error);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(h.log().Count("Remote configuration: the fetch from"), 1u);
  }
  // Offline is what a run without a source expects: the failure is a debug line, and the run
  // says once that it plays on the stored values.
  DesktopRemoteConfig offline(Options(""));
  h.log().Clear();
  FetchAndWait(offline, 0s);
  now += 1h;
  FetchAndWait(offline, 0s);
  EXPECT_EQ(h.log().Count("remote configuration: offline, using stored values"), 1u);
  for (const engine::LogLine& line : h.log().Lines()) {
    if (line.text.find("failed: offline") != std::string::npos) {
      EXPECT_EQ(line.level, engine::LogLevel::Debug);
    }
  }
}

TEST_F(RemoteConfigTest, CacheExpirationThrottlingAndBackOff) {
  const std::string file = dir.Write("values.json", R"({"A":"1"})");
  auto o = Options(file);
  o.fetchesPerWindow = 3;
  DesktopRemoteConfig rc(o);
  // Within the default expiration a fetch is served from the cache.
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 1);
  now += 13h;
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 2);
  // Expiration zero goes to the source until the window's allowance is used up.
  const auto windowStart = now;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 4);
  now += 10min;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Throttled);
  EXPECT_EQ(rc.Info().throttledEndTime, windowStart + o.throttleWindow);
  EXPECT_EQ(rc.SourceReads(), 4);
  now = windowStart + o.throttleWindow + 1s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);

  // A broken source is left alone for the back-off after a failure.
  dir.Write("values.json", "{broken");
  now += 1s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  const int reads = rc.SourceReads();
  now += 30s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Throttled);
  EXPECT_EQ(rc.SourceReads(), reads);
}

TEST_F(RemoteConfigTest, OverHttpOnAWorkerWithCompletionOnTheMainThread) {
  httplib::Server server;
  std::atomic<int> served{0};
  server.Get("/values.json", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content(R"({"VerticalForce":"300"})", "application/json");
  });
  server.Get("/slow.json", [&](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1500ms);
    res.set_content("{}", "application/json");
  });
  server.Get("/missing.json", [&](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  {
    DesktopRemoteConfig rc(Options(base + "/values.json?token=secret"));
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool done = false;
    rc.Fetch(0s, [&](TaskOutcome) {
      done = true;
      ranOn = std::this_thread::get_id();
    });
    rc.WaitIdle();
    EXPECT_FALSE(done);  // posted, not run, until the main thread drains
    h.Step();
    ASSERT_TRUE(done);
    EXPECT_EQ(ranOn, mainThread);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(served.load(), 1);
  }
  for (const char* path : {"/slow.json", "/missing.json"}) {
    SCOPED_TRACE(path);
    now += 1h;
    DesktopRemoteConfig rc(Options(base + path));
    h.log().Clear();
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(h.log().Count("Remote configuration: the fetch from"), 1u);
    EXPECT_FALSE(h.log().Contains("secret"));
  }
  server.stop();
  serving.join();
}

// A file is read as the provider starts, and the dependency check answers at the very next
// frame: the same frame in every run, however busy the machine (a stage list given as a file
// shaped the first stage or not depending on when a worker thread got to it).
TEST_F(RemoteConfigTest, TheDependencyCheckAnswersAfterTheStartUpSync) {
  const std::string file = dir.Write("values.json", R"({"VerticalForce":"300"})");
  auto o = Options(file);
  o.syncAtStart = true;
  DesktopRemoteConfig rc(o);
  EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
  std::optional<engine::DependencyStatus> status;
  rc.CheckDependencies([&](engine::DependencyStatus s) { status = s; });
  EXPECT_FALSE(status.has_value());  // answers come with a frame, never inside the call
  h.Step();
  ASSERT_EQ(status, engine::DependencyStatus::Available);
  EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
  // Later checks of the run do not go to the source again.
  rc.CheckDependencies([](engine::DependencyStatus) {});
  rc.WaitIdle();
  h.Step();
  EXPECT_EQ(rc.SourceReads(), 1);
}

std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// The provider's rows live in the player's store, which anybody can edit: whatever a row
// holds, the start goes on, the row loads as nothing (one line), and stored times stay in a
// window where no throttle outlasts a day.
TEST_F(RemoteConfigTest, DamagedStoredRowsLoadAsNothingWithOneLine) {
  struct Case {
    const char* name;
    const char* slot;
    std::string value;
    bool damaged;
  };
  const std::vector<Case> cases{
      {"a text fetch time", "info", R"({"fetchTime":"x"})", true},
      {"a decimal fetch time", "info", R"({"fetchTime":1.5e300})", true},
      {"the largest fetch time", "info", R"({"fetchTime":9223372036854775807})", false},
      {"the smallest fetch time", "info", R"({"fetchTime":-9223372036854775808})", false},
      {"an unsigned throttle", "info", R"({"throttledEndTime":18446744073709551615})", false},
      {"a throttle in 2100", "info", R"({"throttledEndTime":4102444800})", false},
      {"info not an object", "info", "[1,2]", true},
      {"info not JSON", "info", "{fetchTime", true},
      {"active nested 100,000 deep", "active", "{\"A\":" + Nested(100000) + "}", true},
      {"active not text", "active", R"({"A":5,"B":"kept"})", true},
      {"fetched nested 100,000 deep", "fetched", Nested(100000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.Path("store.db"));
    {
      engine::ServiceDatabase db(dir.Path("store.db"));
      db.Exec("CREATE TABLE remote_config (slot TEXT PRIMARY KEY, value TEXT NOT NULL)");
      db.Exec("INSERT INTO remote_config VALUES ('active', '{\"B\":\"kept\"}')");
      db.Exec("INSERT OR REPLACE INTO remote_config VALUES (?, ?)", {std::string(c.slot), c.value});
    }
    h.log().Clear();
    DesktopRemoteConfig rc(Options(""));
    EXPECT_EQ(h.log().Count("row is damaged"), c.damaged ? 1u : 0u);
    const auto info = rc.Info();
    EXPECT_LE(info.fetchTime, now);
    EXPECT_GE(info.fetchTime.time_since_epoch().count(), 0);
    EXPECT_LE(info.throttledEndTime, now + 24h);
    if (std::string(c.slot) != "active") {
      EXPECT_EQ(rc.GetValue("B"), "kept");
    }
  }
  // A throttle stored for 2100 is over a day later, not in 2100.
  {
    engine::ServiceDatabase db(dir.Path("store.db"));
    db.Exec("INSERT OR REPLACE INTO remote_config VALUES ('info', '{\"throttledEndTime\":4102444800}')");
  }
  DesktopRemoteConfig rc(Options(dir.Write("values.json", R"({"A":"1"})")));
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Throttled);
  now += 25h;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
}

// Text nested deeper than JSON texts may be is refused before anything recurses over it:
// writing a value back out as text (dump) recursed once per level and overflowed the stack.
TEST_F(RemoteConfigTest, DeepOrHugeSourcesAreRefusedAndTheValuesStay) {
  std::map<std::string, std::string> v{{"K", "1"}};
  std::string why;
  EXPECT_FALSE(DesktopRemoteConfig::ParseValues("{\"A\":" + Nested(100000) + "}", v, why));
  EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
  EXPECT_TRUE(DesktopRemoteConfig::ParseValues("{\"A\":" + Nested(50) + "}", v, why)) << why;
  const std::string huge = "{\"A\":\"" + std::string(DesktopRemoteConfig::kMaxBodyBytes, 'x') + "\"}";
  EXPECT_FALSE(DesktopRemoteConfig::ParseValues(huge, v, why));

  const std::string good = dir.Write("good.json", R"({"VerticalForce":"300"})");
  {
    DesktopRemoteConfig rc(Options(good));
    FetchAndWait(rc, 0s);
    rc.Activate();
  }
  for (const std::string& text : {"{\"A\":" + Nested(100000) + "}", huge}) {
    now += 1h;
    DesktopRemoteConfig rc(Options(dir.Write("bad.json", text)));
    h.log().Clear();
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(h.log().Count("Remote configuration: the fetch from"), 1u);
  }
}

// A server that sends a byte now and then, one that never answers, an endless body, a deep
// body: each fetch ends within its whole time-out (not one per read), keeps the values, and
// the provider going away ends a fetch at once instead of waiting for the server.
TEST_F(RemoteConfigTest, ServersThatTrickleHangOrFloodNeitherHoldTheFetchNorTheExit) {
  httplib::Server server;
  std::atomic<bool> stopping{false};
  auto sleepUnlessStopping = [&](std::chrono::milliseconds d) {
    for (auto end = std::chrono::steady_clock::now() + d; !stopping && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(5ms);
  };
  server.Get("/values.json", [&](const httplib::Request& req, httplib::Response& res) {
    // The user and password of the address reach the server as basic authentication.
    if (req.get_header_value("Authorization") != "Basic dXNlcjpQQVNTV09SRA==") res.status = 401;
    else res.set_content(R"({"VerticalForce":"300"})", "application/json");
  });
  server.Get("/trickle.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](std::size_t, httplib::DataSink& sink) {
      sleepUnlessStopping(100ms);
      return !stopping && sink.write(" ", 1);
    });
  });
  server.Get("/silent.json", [&](const httplib::Request&, httplib::Response& res) {
    sleepUnlessStopping(10s);
    res.set_content("{}", "application/json");
  });
  server.Get("/endless.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](std::size_t, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, ' ');
      return !stopping && sink.write(block.data(), block.size());
    });
  });
  server.Get("/deep.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"A\":" + Nested(100000) + "}", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const std::string withPassword = "http://user:PASSWORD@127.0.0.1:" + std::to_string(port);

  {
    DesktopRemoteConfig rc(Options(withPassword + "/values.json"));
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
  }
  for (const char* path : {"/trickle.json", "/silent.json", "/endless.json", "/deep.json"}) {
    SCOPED_TRACE(path);
    now += 1h;
    DesktopRemoteConfig rc(Options(withPassword + path));
    h.log().Clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "the time-out is 0.5 s for the whole fetch";
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(h.log().Count("Remote configuration: the fetch from"), 1u);
    EXPECT_FALSE(h.log().Contains("PASSWORD"));
  }
  for (const char* path : {"/trickle.json", "/silent.json"}) {
    SCOPED_TRACE(path);
    auto o = Options(base + path);
    o.timeout = 60s;
    auto rc = std::make_unique<DesktopRemoteConfig>(o);
    rc->Fetch(0s, [](TaskOutcome) {});
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    rc.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the exit waits on no server";
  }
  stopping = true;
  server.stop();
  serving.join();
}

TEST_F(RemoteConfigTest, AnHttpsSourceWithoutTlsIsRefusedAtStartWithOneLine) {
  auto o = Options("https://user:PASSWORD@127.0.0.1:1/values.json");
  o.tls = false;
  h.log().Clear();
  DesktopRemoteConfig rc(o);
  EXPECT_EQ(h.log().Count("needs TLS"), 1u);
  EXPECT_FALSE(h.log().Contains("PASSWORD"));
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
}

// What a background job throws is logged; the thread, and the jobs after it, go on.
TEST_F(RemoteConfigTest, AJobThatThrowsEndsNeitherTheWorkerNorTheProcess) {
  engine::Worker worker;
  bool after = false;
  worker.Post([] { throw std::runtime_error("no such scheme"); });
  worker.Post([] { throw 7; });
  worker.Post([&] { after = true; });
  worker.Wait();
  EXPECT_TRUE(after);
  EXPECT_EQ(h.log().Count("a background job failed"), 2u);
  EXPECT_TRUE(h.log().Contains("no such scheme"));
}

}  // namespace
