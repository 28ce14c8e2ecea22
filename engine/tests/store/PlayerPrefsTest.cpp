#include <gtest/gtest.h>
#include <sqlite3.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/tests/store/StoreFixture.h"

namespace engine::test {
namespace {

using Value = std::variant<int, float, std::string>;

// The variant holds one alternative, so exactly one setter runs and the store receives the type
// the case was written with.
void Set(const std::string& key, const Value& value) {
  if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
  if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

void ExpectStored(const std::string& key, const Value& value) {
  // The helper runs in loops over the whole table; the trace puts the key into each failure
  // message.
  SCOPED_TRACE("key " + key);
  EXPECT_TRUE(PlayerPrefs::HasKey(key));
  if (auto* i = std::get_if<int>(&value)) {
    // The fallbacks here and below (12345, 12345.0f, "default") match no value in Cases(), so a
    // read that fell back cannot pass as a stored value. This also tells a stored empty string
    // from a missing one.
    EXPECT_EQ(PlayerPrefs::GetInt(key, 12345), *i);
  }
  if (auto* f = std::get_if<float>(&value)) {
    float got = PlayerPrefs::GetFloat(key, 12345.0f);
    // NaN is unequal even to itself, so a plain comparison would fail on a correct round trip.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, *f);
      // -0.0f == 0.0f holds, so only the sign bit shows whether negative zero survived.
      EXPECT_EQ(std::signbit(got), std::signbit(*f));
    }
  }
  if (auto* s = std::get_if<std::string>(&value)) {
    EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
  }
}

// Values at the edges of each type, under keys that would break SQL built from text.
const std::vector<std::pair<std::string, Value>>& Cases() {
  // Keys must stay distinct: the tests set the whole table before reading it, so a repeated key
  // would overwrite the earlier value. Strings with an embedded nul pass their length, because the
  // constructor without one would stop at the nul and leave just "a" or "k". The empty string is
  // an ordinary key here.
  static const std::vector<std::pair<std::string, Value>> cases = {
      {"Stage", 7},
      {"Gold", -1},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"ProgressionRewardSkinValue", 0.35f},
      {"negative zero", -0.0f},
      {"float max", std::numeric_limits<float>::max()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"infinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"EquippedSkinType", std::string("Mirror")},
      {"empty text", std::string()},
      {"unicode", std::string("\xC3\xA9t\xC3\xA9 \xF0\x9F\x8D\xBA")},
      {"embedded nul", std::string("a\0b", 3)},
      {"long text", std::string(100000, 'x')},
      {"'); DROP TABLE prefs; --", 1},
      {"it's", 2},
      {"\"quoted\"", 3},
      {"?1", 4},
      {"x' OR '1'='1", std::string("' OR 1=1 --")},
      {"", 5},
      {std::string("k\0ey", 4), 6},
  };
  return cases;
}

// The parameter picks the backing: false stays on the in-memory store, true opens prefs.db in the
// test's folder.
class PlayerPrefsStorage : public StoreFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The fixture has just closed the store, which leaves it in memory, so the false case needs no
    // further step.
    if (OnFile()) {
      ASSERT_TRUE(PlayerPrefs::Open(File()));
    }
  }
  bool OnFile() const { return GetParam(); }
  // A file store reopens from disk; the in-memory one keeps going.
  void Reopen() {
    // Closing starts a fresh in-memory store, so going on here would lose the very values the test
    // is about to read.
    if (!OnFile()) return;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(File()));
  }
};

TEST_P(PlayerPrefsStorage, EveryValueComesBackUnderItsOwnKey) {
  // All writes come before the first read, so two keys treated as the same would show up as an
  // overwritten value.
  for (auto& [key, value] : Cases()) Set(key, value);
  Reopen();
  for (auto& [key, value] : Cases()) ExpectStored(key, value);
  // The SQL-looking keys matched only themselves.
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  // "k" is what "k\0ey" becomes when cut at its nul, and "x" what "x' OR '1'='1" becomes when cut
  // at its first quote.
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  // The streamed message is evaluated only when the check fails, that is, when there is a line for
  // front() to return.
  EXPECT_EQ(log_->Lines().size(), 0u) << log_->Texts().front();
}

TEST_P(PlayerPrefsStorage, MissingKeysAndOtherTypesReadAsTheDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", 42), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("Gold"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Gold", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Gold"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Gold", "none"), "none");

  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 5.0f);
  PlayerPrefs::SetString("text", "5");
  Reopen();
  // Each stored value could be converted to the other types (5, 5.0f and "5"), and each fallback
  // differs from the converted result. A getter that converted would return 5 instead of -1 and
  // fail.
  EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("text", -1.0f), -1.0f);
  // A read of the wrong type gives the default, yet the key still counts as present.
  for (const char* key : {"int", "float", "text"}) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;

  // A set of another type replaces the value and its type.
  PlayerPrefs::SetString("int", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");
}

TEST_P(PlayerPrefsStorage, DeleteKeyRemovesOneAndDeleteAllRemovesEvery) {
  for (auto& [key, value] : Cases()) Set(key, value);
  PlayerPrefs::DeleteKey("'); DROP TABLE prefs; --");
  // Deleting an absent key must do nothing and log nothing; the empty log is checked at the end.
  PlayerPrefs::DeleteKey("never stored");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("'); DROP TABLE prefs; --"));
  EXPECT_EQ(PlayerPrefs::GetInt("'); DROP TABLE prefs; --", -1), -1);
  // Neighbours with quotes in the key and values of another type must survive the single delete.
  EXPECT_EQ(PlayerPrefs::GetInt("it's"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("EquippedSkinType"), "Mirror");

  PlayerPrefs::DeleteAll();
  Reopen();
  for (auto& [key, value] : Cases()) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  PlayerPrefs::SetInt("Stage", 2);  // still usable afterwards
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 2);
  EXPECT_EQ(log_->Lines().size(), 0u);
}

// After the first block a is 1, c is 3 and d is 4. The second block changes a, clears the store
// and adds e and f, then throws, so the reads at the end must find the first block's result again.
TEST_P(PlayerPrefsStorage, BatchesCommitTogetherAndAnExceptionUndoesOnlyItsOwnBatch) {
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // reads see the batch's own writes
    try {
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetInt("a", 2);
      PlayerPrefs::SetInt("b", 2);
      // Unwinding destroys the inner batch before the handler is entered, so its writes are
      // already undone when the next lines read: a is back to 1 from the outer batch and b is
      // gone.
      throw std::runtime_error("save interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    {
      PlayerPrefs::Batch folded;
      PlayerPrefs::SetInt("c", 3);
    }
    PlayerPrefs::SetInt("d", 4);
  }
  try {
    PlayerPrefs::Batch failing;
    PlayerPrefs::SetInt("a", 100);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("e", 5);
    {
      // This batch ends normally, but its write belongs to the enclosing one and is undone with
      // it.
      PlayerPrefs::Batch nested;
      PlayerPrefs::SetInt("f", 6);
    }
    throw std::runtime_error("save interrupted");
  } catch (const std::runtime_error&) {
  }
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("e"));
  EXPECT_FALSE(PlayerPrefs::HasKey("f"));
  EXPECT_EQ(log_->Lines().size(), 0u);
}

// Runs each test twice. The returned names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Store, PlayerPrefsStorage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// Reads the file through a connection of its own, as another process would see it.
class Reader {
 public:
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. Write
  // access is needed for taking the write lock through Exec.
  explicit Reader(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  // Closing rolls back a transaction still open on this connection, so a test that stops early
  // does not leave the file locked.
  ~Reader() { sqlite3_close_v2(db_); }
  // A copy would close the same handle a second time.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  int Count() const { return std::stoi(Text("SELECT count(*) FROM prefs")); }
  std::string Text(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    std::string value = "(no row)";
    // The text belongs to the statement and is copied out before finalize frees it. Finalizing
    // also ends the read, so the next call sees the latest commit. If the SQL does not prepare,
    // the statement stays null, the step fails and "(no row)" is returned.
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
  }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

using PlayerPrefsFile = StoreFixture;

TEST_F(PlayerPrefsFile, EachWriteIsOnDiskAtOnceAndABatchOnlyAtItsEnd) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::Path(), File());
  Reader other(File());
  // In WAL mode a reader sees the last commit while a writer has a transaction open, which the
  // counts inside the batch below depend on.
  EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
  PlayerPrefs::SetInt("Stage", 1);
  EXPECT_EQ(other.Count(), 1);
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("Gold", 10);
    {
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetString("EquippedSkinType", "Donut");
    }
    // Only Stage is committed so far; Gold and EquippedSkinType still wait for the outer batch.
    EXPECT_EQ(other.Count(), 1);  // the inner batch folded into the outer one
    PlayerPrefs::DeleteKey("Stage");
    EXPECT_EQ(other.Count(), 1);
  }
  // One row before, two added and Stage deleted, all arriving in one commit: 1 + 2 - 1 = 2.
  EXPECT_EQ(other.Count(), 2);
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Gold'"), "10");
}

TEST_F(PlayerPrefsFile, CloseInsideABatchKeepsItsWritesAndTheBatchEndsQuietly) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("Gold", 10);
    // Close commits what the open batch has written so far instead of undoing it. The batch object
    // outlives its store and must end without touching the new one or logging anything.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("memory", 1);  // the fresh in-memory store
  }
  EXPECT_EQ(PlayerPrefs::Path(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 10);
  // The write made after Close went to the in-memory store and must not reach the file.
  EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
  EXPECT_EQ(log_->Lines().size(), 0u);
}

// Another process (a second copy of the game, a tool) holds the write lock across a save.
TEST_F(PlayerPrefsFile, ChangesThatMeetTheLockWaitInMemoryAndTheNextSaveWritesThem) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInt("Gold", 10);
  PlayerPrefs::SetInt("Old", 1);
  Reader other(File());
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write first. Reads by the
  // store still work, only its writes are turned away.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  PlayerPrefs::SetInt("Gold", 20);  // waits a moment, then keeps the value in memory
  {
    PlayerPrefs::Batch save;  // the save at the goal
    PlayerPrefs::SetInt("Stage", 4);
    PlayerPrefs::SetString("EquippedSkinType", "Donut");
    PlayerPrefs::DeleteKey("Old");
  }
  // Undo must work on waiting changes too: Stage goes back to the 4 that waits in memory, not to
  // the missing key on disk.
  try {
    PlayerPrefs::Batch failed;
    PlayerPrefs::SetInt("Stage", 99);
    throw std::runtime_error("undo");
  } catch (const std::runtime_error&) {
  }
  PlayerPrefs::Save();  // still locked: nothing lost, nothing written
  // Several writes and a Save met the lock, but only one message is expected, and it names the
  // first call that was held up.
  EXPECT_EQ(log_->Count("kept in memory"), 1u);
  EXPECT_EQ(log_->Count("SetInt(\"Gold\") met the store locked"), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 4);
  EXPECT_EQ(PlayerPrefs::GetString("EquippedSkinType"), "Donut");
  EXPECT_FALSE(PlayerPrefs::HasKey("Old"));
  EXPECT_EQ(PlayerPrefs::TypeOf("Stage"), PlayerPrefs::Type::Int);
  // Gold, Stage, EquippedSkinType and the deletion of Old are waiting. The check sets a lower
  // bound, so it does not fix how repeated changes to one key are counted.
  EXPECT_GE(PlayerPrefs::PendingChanges(), 4u);
  // The reads above came from the waiting changes; the file itself still has the old value.
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Gold'"), "10");

  ASSERT_TRUE(other.Exec("COMMIT"));
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 0u);
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Gold'"), "20");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Stage'"), "4");
  // A waiting deletion has to be written as well, or Old would come back from disk.
  EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'Old'"), "0");
  EXPECT_EQ(log_->Count("wrote the"), 1u);
  // Reopening drops everything held in memory, so these last reads can only come from the file.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 20);
  EXPECT_EQ(PlayerPrefs::GetString("EquippedSkinType"), "Donut");
}

TEST_F(PlayerPrefsFile, CloseWritesWhatWaitsAndReportsWhatItCouldNot) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  {
    Reader other(File());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    PlayerPrefs::SetInt("Gold", 30);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("Stage", 2);
    ASSERT_TRUE(other.Exec("COMMIT"));
  }
  EXPECT_TRUE(PlayerPrefs::Close());
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 2);

  Reader other(File());
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  // A batch that met the lock and wrote nothing (a run with no --pref) loses nothing.
  { PlayerPrefs::Batch nothing; }
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 0u);
  EXPECT_TRUE(PlayerPrefs::Close());
  EXPECT_FALSE(log_->Contains("lost"));
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInt("Gold", 40);
  EXPECT_FALSE(PlayerPrefs::Close());
  EXPECT_EQ(log_->Count("1 changes are lost: \"Gold\""), 1u);
}

// A file that is not a usable database, made in several ways.
// Root passes every permission check through its file capabilities. For the tests of a file the
// store may not read or a folder it may not write in, the calling thread gives those up for the
// test's span (from its effective set only, so they come back after), and the checks fall on root
// as they fall on a player's own account.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    // Other accounts have no override to give up, and Holds() is true for them without it.
    if (::geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    // Zero means the calling thread. Version 3 of the interface spreads the capability bits over
    // two 32-bit words, hence the arrays of two.
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // The division picks the word and the remainder the bit. CAP_DAC_OVERRIDE is 1, so it clears
    // bit 1 of word 0. The permitted set stays as it was, which is what lets the destructor raise
    // the bits again.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~WithoutPermissionOverride() {
    // Restores only after a successful drop. If capget failed, saved_ is still all zero, and
    // setting that would take every capability away.
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }
  // False only for root on a system that would not let the capabilities go.
  bool Holds() const { return ::geteuid() != 0 || dropped_; }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

struct BrokenCase {
  const char* name;
  void (*make)(const std::string& path);
  // Lets gtest print the case by name instead of dumping the bytes of the struct.
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerPrefsBrokenFile : public StoreFixture, public ::testing::WithParamInterface<BrokenCase> {};

// Every file in the folder with its bytes (a folder as its listing), to tell "left as it was".
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    std::error_code ec;
    // Opening a pipe to read it would wait for a writer, so anything but a regular file is
    // recorded by its presence alone.
    out[entry.path().string()] = entry.is_regular_file(ec) ? ReadBytes(entry.path().string()) : "(not a file)";
  }
  return out;
}

// Builds a real store at the path and returns its bytes, leaving PlayerPrefs closed. 500 keys of
// 200 bytes make about 100,000 bytes, enough to spread over many pages.
std::string ValidDatabase(const std::string& path, int keys) {
  EXPECT_TRUE(PlayerPrefs::Open(path));
  {
    // One batch makes one commit instead of one per key.
    PlayerPrefs::Batch batch;
    for (int i = 0; i < keys; ++i) PlayerPrefs::SetString("key " + std::to_string(i), std::string(200, 'v'));
  }
  // Closing the last connection moves the write-ahead log into the main file, so the bytes read
  // next are the whole database.
  PlayerPrefs::Close();
  return ReadBytes(path);
}

const BrokenCase kBroken[] = {
    {"Garbage", [](const std::string& path) {
       std::string bytes;
       // Plain arithmetic gives the same bytes on each run. They begin 0, 138, 25, so the file
       // does not carry SQLite's header text.
       for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
       WriteBytes(path, bytes);
     }},
    {"TruncatedHeader", [](const std::string& path) {
       // An SQLite header is 100 bytes long, so 60 cut it short.
       WriteBytes(path, ValidDatabase(path, 1).substr(0, 60));
     }},
    {"TruncatedPages", [](const std::string& path) {
       std::string bytes = ValidDatabase(path, 500);
       // The header survives, but the extra 100 bytes make the cut fall inside a page.
       WriteBytes(path, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"OverwrittenPages", [](const std::string& path) {
       std::string bytes = ValidDatabase(path, 500);
       // Starting at 4096 spares the beginning of the file, so it still looks like a database and
       // the damage shows only further in.
       for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(i % 256);
       WriteBytes(path, bytes);
     }},
    {"Directory", [](const std::string& path) {
       std::filesystem::create_directory(path);
       WriteBytes(path + "/inside", "kept");
     }},
    {"OtherDatabase", [](const std::string& path) {
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       // A sound database with a table of the right name but without the key and value columns.
       sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"ForeignDatabase", [](const std::string& path) {
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       // A sound database holding someone else's data and no prefs table. Opening it must not
       // simply add one.
       sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"Pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"Unreadable", [](const std::string& path) {
       ValidDatabase(path, 1);
       // The contents are fine; only the permissions make the file unusable, which is why the
       // tests give up root's override first.
       std::filesystem::permissions(path, std::filesystem::perms::none);
     }},
};

TEST_P(PlayerPrefsBrokenFile, IsMovedAsideAndTheGameStartsFromAnEmptyStore) {
  WithoutPermissionOverride asAPlayer;
  ASSERT_TRUE(asAPlayer.Holds());
  std::string path = File();
  GetParam().make(path);
  if (IsSkipped()) return;
  // Stays empty for a folder, a pipe or a file that cannot be read, and the byte comparison below
  // is then skipped.
  std::string before = std::filesystem::is_regular_file(path) ? ReadBytes(path) : "";
  // Making the case may itself open and close a store, so lines logged so far are dropped before
  // counting.
  log_->Clear();

  EXPECT_TRUE(PlayerPrefs::Open(path));
  ASSERT_EQ(log_->Lines().size(), 1u);
  EXPECT_EQ(log_->Lines()[0].level, LogLevel::Warning);
  std::string line = log_->Lines()[0].text;
  EXPECT_NE(line.find("\"" + path + "\""), std::string::npos) << line;
  EXPECT_NE(line.find("moved it to \"" + path + ".broken-"), std::string::npos) << line;

  std::vector<std::string> aside;
  for (auto& entry : std::filesystem::directory_iterator(dir_)) {
    if (entry.path().filename().string().starts_with("prefs.db.broken-")) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(line.find(aside[0]), std::string::npos) << line;
  // Kept as it was found, for a look later.
  if (!before.empty()) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(ReadBytes(aside[0]) == before);
  }

  // "key 0" is written by ValidDatabase, so finding it would mean old contents came along into the
  // new store.
  EXPECT_FALSE(PlayerPrefs::HasKey("key 0"));
  PlayerPrefs::SetInt("Stage", 3);
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(path));
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 3);
  // Still the one warning: the second Open found a healthy file.
  EXPECT_EQ(log_->Lines().size(), 1u);
}

// A file named for a QA run is never touched: no rename, no table, no journal mode, no
// journal files beside it.
TEST_P(PlayerPrefsBrokenFile, IsRefusedAndLeftExactlyAsItWasWhenNamedByHand) {
  WithoutPermissionOverride asAPlayer;
  ASSERT_TRUE(asAPlayer.Holds());
  std::string path = File();
  GetParam().make(path);
  if (IsSkipped()) return;
  // Taken after the case is made and compared after Close, so a changed byte, a renamed file or a
  // new file beside it shows as a difference.
  auto before = Snapshot(dir_);
  log_->Clear();
  std::string problem;
  EXPECT_FALSE(PlayerPrefs::Open(path, PlayerPrefs::OnDamage::Refuse, &problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(log_->Lines().size(), 0u) << "the caller reports it";
  EXPECT_EQ(PlayerPrefs::Path(), "");
  // After the refusal the store runs in memory, and neither this write nor Close may reach the
  // named file.
  PlayerPrefs::SetInt("Stage", 3);
  PlayerPrefs::Close();
  EXPECT_TRUE(Snapshot(dir_) == before);
}

INSTANTIATE_TEST_SUITE_P(Store, PlayerPrefsBrokenFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsFile, TheWriteAheadLogOfABrokenFileGoesAsideWithIt) {
  ASSERT_TRUE(PlayerPrefs::Open(File("other.db")));
  PlayerPrefs::SetInt("Gold", 999);
  // Read while the store is open, since closing it folds the log into the database and removes it.
  std::string wal = ReadBytes(File("other.db") + "-wal");
  ASSERT_FALSE(wal.empty());
  PlayerPrefs::Close();
  // A folder in the database's place makes the path unusable, while the log beside it is a real
  // one holding Gold.
  std::filesystem::create_directory(File());
  WriteBytes(File() + "-wal", wal);

  EXPECT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  ASSERT_EQ(log_->Count("moved it to"), 1u);
  std::string line = log_->Texts()[0];
  // 13 is the length of the searched text including its opening quote, so the target runs from
  // there to the next quote.
  size_t from = line.find("moved it to \"") + 13;
  std::string target = line.substr(from, line.find('"', from) - from);
  EXPECT_TRUE(ReadBytes(target + "-wal") == wal) << target;
}

TEST_F(PlayerPrefsFile, AFileThatCannotBeCreatedLeavesTheStoreInMemory) {
  // The parent folder does not exist, so the file cannot be created and there is nothing to move
  // aside.
  std::string path = File("missing/prefs.db");
  EXPECT_FALSE(PlayerPrefs::Open(path));
  EXPECT_EQ(log_->Lines().size(), 1u);
  EXPECT_EQ(log_->Count("\"" + path + "\""), 1u);
  EXPECT_EQ(PlayerPrefs::Path(), "");
  PlayerPrefs::SetInt("Stage", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 4);
}

TEST_F(PlayerPrefsFile, ABrokenFileThatCannotBeMovedIsLeftAloneAndTheStoreRunsInMemory) {
  WithoutPermissionOverride asAPlayer;
  ASSERT_TRUE(asAPlayer.Holds());
  WriteBytes(File(), "garbage garbage garbage garbage garbage garbage garbage garbage garbage");
  // Renaming needs write permission on the folder, so the move must fail, while the file can still
  // be reached and read. The fixture's TearDown gives the permission back.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(PlayerPrefs::Open(File()));
  EXPECT_EQ(log_->Count("cannot move it aside"), 1u);
  EXPECT_EQ(ReadBytes(File()).substr(0, 7), "garbage");
  PlayerPrefs::SetInt("Stage", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 4);
}

}  // namespace
}  // namespace engine::test
