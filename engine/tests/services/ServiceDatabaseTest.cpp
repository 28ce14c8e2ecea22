// The services' own database files (the analytics table) are judged as the store is: a file
// that is not a sound database of the game's is never written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ServiceTestUtil.h"
#include "engine/services/desktop/DesktopRemoteConfig.h"
#include "engine/services/desktop/EventRecorder.h"
#include "engine/services/desktop/ServiceDatabase.h"
#include "engine/testing/Harness.h"

namespace {

using engine::ServiceDatabase;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A database of another program, in the rollback journal mode it chose.
void Foreign(const std::string& path) {
  ServiceDatabase db(path);
  db.Exec("PRAGMA journal_mode=DELETE");
  db.Exec("CREATE TABLE contacts (name TEXT)");
  db.Exec("INSERT INTO contacts VALUES ('a friend')");
}

TEST(ServiceDatabaseTest, AFileThatIsNotOneOfTheGamesIsLeftAsItIsOrMovedAsideWhole) {
  engine::testing::Harness h;
  platformtest::ScratchDir dir("servicedb");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases{
      {"another program's database", Foreign},
      {"not a database", [](const std::string& p) { std::ofstream(p) << std::string(5000, 'x'); }},
      {"cut short", [&](const std::string& p) {
         Foreign(p + ".whole");
         const std::string whole = Bytes(p + ".whole");
         std::ofstream(p, std::ios::binary) << whole.substr(0, whole.size() / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path("analytics.db");
    for (auto& e : std::filesystem::directory_iterator(dir.Path(""))) std::filesystem::remove_all(e.path());
    c.make(path);
    const std::string before = Bytes(path);

    h.log().Clear();
    {
      engine::EventRecorder named(path, "", true);
      EXPECT_FALSE(named.Refused().empty());
      named.Record("event", "StageStart");
      EXPECT_EQ(named.Rows().size(), 1u) << "kept in memory";
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_EQ(h.log().Count("left as it is"), 1u);

    h.log().Clear();
    {
      engine::EventRecorder own(path, "");
      EXPECT_TRUE(own.Refused().empty());
      own.Record("event", "StageStart");
    }
    EXPECT_EQ(h.log().Count("moved it to"), 1u);
    std::string aside;
    for (auto& e : std::filesystem::directory_iterator(dir.Path("")))
      if (e.path().filename().string().rfind("analytics.db.broken-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Bytes(aside), before);
    EXPECT_EQ(engine::EventRecorder(path, "").Rows().size(), 1u) << "a new table took the event";
  }
  // The game's own file is used as it is.
  h.log().Clear();
  const std::string own = dir.Path("own.db");
  engine::EventRecorder(own, "").Record("event", "A");
  engine::EventRecorder again(own, "", true);
  EXPECT_TRUE(again.Refused().empty());
  EXPECT_EQ(again.Rows().size(), 1u);
  EXPECT_FALSE(h.log().Contains("service database"));
}

// Another process holds the write lock: no event waits for it (each froze the frame for 2 s),
// they are queued and written once it goes; held through the close, they are given up with
// one line.
TEST(ServiceDatabaseTest, WritesThatMeetTheLockWaitInMemoryNotInTheFrame) {
  engine::testing::Harness h;
  platformtest::ScratchDir dir("servicedb-lock");
  const std::string path = dir.Path("analytics.db");
  engine::EventRecorder(path, "").Record("event", "First");
  {
    engine::EventRecorder recorder(path, "");
    ServiceDatabase other(path);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 9; ++i) recorder.Record("event", "Locked" + std::to_string(i));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "nine events, no wait";
    EXPECT_EQ(h.log().Count("is locked by another process"), 1u);
    ASSERT_TRUE(other.Exec("COMMIT"));
    recorder.Record("event", "Free");
    EXPECT_EQ(recorder.Rows().size(), 11u);
  }
  {
    ServiceDatabase other(path);  // goes after the recorder: locked through its close
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    engine::EventRecorder recorder(path, "");
    recorder.Record("event", "Lost");
    h.log().Clear();
  }
  EXPECT_EQ(h.log().Count("1 writes are given up"), 1u);
  EXPECT_EQ(engine::EventRecorder(path, "").Rows().size(), 11u);
}

// The remote values a run activates under the store's lock stay in use and reach the store
// when the lock has gone (here: as the provider closes).
TEST(ServiceDatabaseTest, ActivatedRemoteValuesAreWrittenWhenTheLockGoes) {
  engine::testing::Harness h;
  platformtest::ScratchDir dir("servicedb-remote");
  engine::DesktopRemoteConfigOptions o;
  o.databasePath = dir.Path("store.db");
  o.source = dir.Write("values.json", R"({"VerticalForce":"100"})");
  { engine::DesktopRemoteConfig first(o); }  // an earlier run
  dir.Write("values.json", R"({"VerticalForce":"300"})");
  {
    ServiceDatabase other(o.databasePath);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    engine::DesktopRemoteConfig rc(o);  // fetches and activates at start, under the lock
    EXPECT_EQ(rc.GetValue("VerticalForce"), "300");
    ASSERT_TRUE(other.Exec("COMMIT"));
  }
  o.source.clear();
  engine::DesktopRemoteConfig offline(o);
  EXPECT_EQ(offline.GetValue("VerticalForce"), "300");
  EXPECT_FALSE(h.log().Contains("given up"));
}

}  // namespace
