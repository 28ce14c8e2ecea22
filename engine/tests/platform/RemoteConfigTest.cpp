#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/core/Dispatcher.h"
#include "engine/platform/DesktopRemoteConfig.h"
#include "engine/testing/Harness.h"

namespace {

using namespace std::chrono_literals;
using engine::DesktopRemoteConfig;
using engine::DesktopRemoteConfigOptions;
using engine::LastFetchStatus;
using engine::TaskOutcome;

// Each test gets a scratch folder whose store.db is shared by all instances built from Options,
// which is how a test imitates successive runs of the game.
class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() : dir("remote") { h.NewScene(); }

  DesktopRemoteConfigOptions Options(const std::string& source) {
    DesktopRemoteConfigOptions o;
    o.source = source;
    o.databasePath = dir.Path("store.db");
    // The clock reads the fixture's variable at each call, so moving it also affects an instance
    // that already exists.
    o.clock = [this] { return now; };
    o.timeout = 500ms;
    // Without a fetch at start, SourceReads counts only what the test itself asks for.
    o.syncAtStart = false;
    return o;
  }
  // Runs one fetch to its end and returns how it ended (its completion comes with a frame).
  TaskOutcome FetchAndWait(DesktopRemoteConfig& rc, std::optional<std::chrono::seconds> expiration) {
    // Left empty until the callback runs, so a completion that never arrives is told apart from
    // one that reports a failure.
    std::optional<TaskOutcome> outcome;
    rc.Fetch(expiration, [&](TaskOutcome o) { outcome = o; });
    // The order matters: WaitIdle lets the worker finish and post the completion, and the
    // following frame runs it. Stepping first could find nothing posted yet.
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
  // Numbers and booleans become their JSON text, an object becomes compact JSON, and null becomes
  // an empty string.
  ASSERT_TRUE(DesktopRemoteConfig::ParseValues(R"({"A":"300","B":300,"C":true,"D":{"x":1},"E":null})", v, why));
  EXPECT_EQ(v["A"], "300");
  EXPECT_EQ(v["B"], "300");
  EXPECT_EQ(v["C"], "true");
  EXPECT_EQ(v["D"], R"({"x":1})");
  EXPECT_EQ(v["E"], "");
  // Truncated text, a list, a bare string and empty input are all refused, and the map passed in
  // must keep what it held.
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
    // The fetch has succeeded, yet the key still reads as empty, because fetched values are held
    // apart until Activate.
    EXPECT_EQ(rc.GetValue("VerticalForce"), "");
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_FALSE(rc.Activate());  // nothing new
  }
  // The next run: no source at all, the same database.
  DesktopRemoteConfig offline(Options(""));
  // This instance has no source and fetches nothing, so both the value and the fetch time can only
  // come from the database.
  EXPECT_EQ(offline.GetValue("VerticalForce"), "300");
  EXPECT_EQ(offline.Info().fetchTime, now);
}

TEST_F(RemoteConfigTest, AFailedFetchChangesNothingAndLogsOneLine) {
  const std::string good = dir.Write("good.json", R"({"VerticalForce":"300"})");
  {
    DesktopRemoteConfig rc(Options(good));
    // Stores a good value that every case below must still find after its own fetch has failed.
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
    // The hour between cases keeps an earlier failure's back-off from answering Throttled where
    // Error is expected.
    now += 1h;
    DesktopRemoteConfig rc(Options(c.source));
    h.log().Clear();
    EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Error);
    // Activating after a failed fetch must not replace the stored value with nothing or with
    // half-read data.
    rc.Activate();
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    EXPECT_EQ(h.log().Count("Remote configuration: the fetch from"), 1u);
  }
}

TEST_F(RemoteConfigTest, CacheExpirationThrottlingAndBackOff) {
  const std::string file = dir.Write("values.json", R"({"A":"1"})");
  auto o = Options(file);
  // A small allowance lets the test use up a window with three reads.
  o.fetchesPerWindow = 3;
  DesktopRemoteConfig rc(o);
  // Within the default expiration a fetch is served from the cache.
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  // The first fetch found no cache and read the source; this one, at the same time, is answered
  // from the cache, so the count stays at 1.
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 1);
  now += 13h;
  EXPECT_EQ(FetchAndWait(rc, std::nullopt), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 2);
  // Expiration zero goes to the source until the window's allowance is used up.
  const auto windowStart = now;
  // The window opened with the read after the 13 h jump. These two make three reads in it, four in
  // total, which uses up the allowance.
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);
  EXPECT_EQ(rc.SourceReads(), 4);
  now += 10min;
  // Ten minutes later the window is still open, so the fetch is refused without touching the
  // source, and the reported end time is counted from the window's first read.
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Throttled);
  EXPECT_EQ(rc.Info().throttledEndTime, windowStart + o.throttleWindow);
  EXPECT_EQ(rc.SourceReads(), 4);
  // One second past the window's end the allowance is available again.
  now = windowStart + o.throttleWindow + 1s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Completed);

  // A broken source is left alone for the back-off after a failure.
  dir.Write("values.json", "{broken");
  now += 1s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  // At most two of the new window's three reads are used here, so the refusal 30 s later must come
  // from the back-off and not from the allowance.
  const int reads = rc.SourceReads();
  now += 30s;
  EXPECT_EQ(FetchAndWait(rc, 0s), TaskOutcome::Faulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, engine::FetchFailureReason::Throttled);
  EXPECT_EQ(rc.SourceReads(), reads);
}

TEST_F(RemoteConfigTest, OverHttpOnAWorkerWithCompletionOnTheMainThread) {
  httplib::Server server;
  // Atomic because the handler increments it on a server thread while the test reads it on the
  // main thread.
  std::atomic<int> served{0};
  server.Get("/values.json", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content(R"({"VerticalForce":"300"})", "application/json");
  });
  server.Get("/slow.json", [&](const httplib::Request&, httplib::Response& res) {
    // Three times the 500 ms timeout of Options, so the client gives up before the answer arrives.
    std::this_thread::sleep_for(1500ms);
    res.set_content("{}", "application/json");
  });
  server.Get("/missing.json", [&](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  // The system picks a free port, so parallel test runs do not collide. The port must be known
  // before the address is built.
  const int port = server.bind_to_any_port("127.0.0.1");
  // Listening blocks, so it gets its own thread, and the loop below waits until the server runs;
  // an earlier fetch could fail for the wrong reason.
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
    // Callers may touch game state in the callback, because it runs on the thread that steps the
    // frame and not on the worker.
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
  // Stopping makes the listening call return, so the join can finish. Destroying the thread object
  // unjoined would terminate the process.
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

}  // namespace
