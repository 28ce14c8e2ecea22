#include "engine/store/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <memory>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// How a value's type is recorded beside it; a get of another type reads as missing.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a statement ready for its next use whichever way the call ends.
class Use {
 public:
  explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator->() const { return stmt_; }
  operator sqlite3_stmt*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

struct Savepoint {
  Stmt begin, release, rollback;
};

struct Connection {
  Db db;
  Stmt has, get, set, erase, eraseAll, begin, commit, rollback;
  std::vector<Savepoint> savepoints;  // [0] serves nesting depth 2
};

// Why opening failed, and whether the file itself is at fault (so moving it aside helps) or
// the failure is passing or outside the file (busy, out of memory, no write access).
struct OpenError {
  int code = SQLITE_OK;
  std::string message;
  bool FileAtFault() const {
    switch (code & 0xff) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_CANTOPEN:
      case SQLITE_FORMAT:
      case SQLITE_ERROR:  // a database of some other shape (our table has other columns)
        return true;
      default:
        return false;
    }
  }
};

struct State {
  std::mutex mutex;
  std::unique_ptr<Connection> connection;
  std::string path;       // empty while in memory
  long generation = 0;    // changes with every connection, so stale batches can tell
  int depth = 0;          // open batches on the current connection
};

// Every transaction that reached the database, whether a single write or a whole batch.
std::atomic<std::uint64_t>& CommitCounter() {
  static std::atomic<std::uint64_t> commits{0};
  return commits;
}

State& TheState() {
  static State state;
  return state;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& out, OpenError& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  if (rc != SQLITE_OK) {
    error = {rc, sqlite3_errmsg(db)};
    return false;
  }
  return true;
}

// Runs a statement that returns at most one text row (a pragma); `result` gets that text.
bool RunOnce(sqlite3* db, const char* sql, OpenError& error, std::string* result = nullptr) {
  Stmt stmt;
  if (!Prepare(db, sql, stmt, error)) return false;
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW && result) {
    const auto* text = sqlite3_column_text(stmt.get(), 0);
    *result = text ? reinterpret_cast<const char*>(text) : "";
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_DONE) {
    error = {rc, sqlite3_errmsg(db)};
    return false;
  }
  return true;
}

std::unique_ptr<Connection> Connect(const std::string& path, bool inMemory, OpenError& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto c = std::make_unique<Connection>();
  c->db.reset(raw);
  if (rc != SQLITE_OK) {
    error = {rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
    return nullptr;
  }
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_commit_hook(db, [](void*) { CommitCounter().fetch_add(1, std::memory_order_relaxed); return 0; }, nullptr);
  // Another connection to the same file (a tool, a service keeping its own table) may hold
  // the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);

  if (!inMemory) {
    if (sqlite3_db_readonly(db, "main") == 1) {
      error = {SQLITE_READONLY, "the file is not writable"};
      return nullptr;
    }
    // Reads every page, so a file with a sound header but damaged contents is caught now and
    // not halfway through a stage.
    std::string check;
    if (!RunOnce(db, "PRAGMA quick_check", error, &check)) return nullptr;
    if (check != "ok") {
      error = {SQLITE_CORRUPT, "integrity check: " + check};
      return nullptr;
    }
  }
  if (!RunOnce(db,
               "CREATE TABLE IF NOT EXISTS prefs("
               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
               error)) {
    return nullptr;
  }
  bool ok = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", c->has, error) &&
            Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1", c->get, error) &&
            Prepare(db,
                    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                    c->set, error) &&
            Prepare(db, "DELETE FROM prefs WHERE key = ?1", c->erase, error) &&
            Prepare(db, "DELETE FROM prefs", c->eraseAll, error) &&
            // IMMEDIATE takes the write lock up front, so a batch never fails halfway on a
            // lock another connection took after its first read.
            Prepare(db, "BEGIN IMMEDIATE", c->begin, error) &&
            Prepare(db, "COMMIT", c->commit, error) &&
            Prepare(db, "ROLLBACK", c->rollback, error);
  if (!ok) return nullptr;
  // Only now that the file is known to be ours is its journal mode changed (that rewrites the
  // header), so a file that gets moved aside is kept exactly as it was found.
  if (!inMemory) {
    std::string mode;
    if (!RunOnce(db, "PRAGMA journal_mode=WAL", error, &mode)) return nullptr;
    if (mode != "wal") {
      Log::Warning("PlayerPrefs: " + Quoted(path) + " keeps a " + mode +
                   " journal (write-ahead log not available); writes stay durable but slower");
    }
    // In WAL mode the default (NORMAL) may lose the last commits on power loss; FULL syncs the
    // log on every commit.
    if (!RunOnce(db, "PRAGMA synchronous=FULL", error)) return nullptr;
  }
  return c;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames the file (and its write-ahead log and index, which belong to it) to an unused
// "<path>.broken-<unix seconds>" name. Returns the new name, or empty with `why` set.
std::string MoveAside(const std::string& path, std::string& why) {
  std::string target = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
    target = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
             "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    // The log holds the file's latest commits: it stays with the file (SQLite would delete it
    // beside the new, empty store).
    if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      why = std::string("moved the file but not its ") + suffix + " file: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

void UseMemory(State& s) {
  s.connection.reset();
  s.path.clear();
  s.depth = 0;
  ++s.generation;
  OpenError error;
  s.connection = Connect({}, true, error);
  if (!s.connection) Log::Error("PlayerPrefs: cannot create the in-memory store (" + error.message + ")");
}

Connection* Current(State& s) {
  if (!s.connection) UseMemory(s);
  return s.connection.get();
}

// One line per failed call, naming the call (and its key) and SQLite's reason.
void Fail(Connection* c, std::string_view what) {
  Log::Error("PlayerPrefs: " + std::string(what) + " failed: " +
             (c ? sqlite3_errmsg(c->db.get()) : "no store"));
}

void Fail(Connection* c, std::string_view what, std::string_view key) {
  Fail(c, std::string(what) + "(" + Quoted(key) + ")");
}

// Closes the current connection, first committing what an open batch holds.
void Disconnect(State& s) {
  if (s.connection && s.depth > 0) {
    Use commit(s.connection->commit.get());
    if (sqlite3_step(commit) != SQLITE_DONE) Fail(s.connection.get(), "Close: committing the open batch");
  }
  s.connection.reset();
  s.path.clear();
  s.depth = 0;
  ++s.generation;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Looks a key up; `stmt` is left on the row (kind, value) when it returns true.
bool Find(Connection* c, sqlite3_stmt* stmt, std::string_view key, std::string_view what) {
  BindKey(stmt, key);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(c, what, key);
  return false;
}

template <typename BindValue>
void Write(std::string_view what, std::string_view key, Kind kind, BindValue bindValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return Fail(c, what, key);
  Use set(c->set.get());
  BindKey(set, key);
  sqlite3_bind_int(set, 2, static_cast<int>(kind));
  bindValue(static_cast<sqlite3_stmt*>(set));
  if (sqlite3_step(set) != SQLITE_DONE) Fail(c, what, key);
}

Savepoint* SavepointFor(Connection* c, int depth) {
  size_t index = static_cast<size_t>(depth - 2);
  while (c->savepoints.size() <= index) {
    std::string name = "batch" + std::to_string(c->savepoints.size() + 2);
    Savepoint sp;
    OpenError error;
    if (!Prepare(c->db.get(), ("SAVEPOINT " + name).c_str(), sp.begin, error) ||
        !Prepare(c->db.get(), ("RELEASE " + name).c_str(), sp.release, error) ||
        !Prepare(c->db.get(), ("ROLLBACK TO " + name).c_str(), sp.rollback, error)) {
      return nullptr;
    }
    c->savepoints.push_back(std::move(sp));
  }
  return &c->savepoints[index];
}

bool Step(sqlite3_stmt* stmt) {
  Use use(stmt);
  return sqlite3_step(use) == SQLITE_DONE;
}

}  // namespace

std::uint64_t PlayerPrefs::CommitCount() { return CommitCounter().load(std::memory_order_relaxed); }

bool PlayerPrefs::Open(const std::string& path) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Disconnect(s);
  if (path.empty()) {
    Log::Warning("PlayerPrefs: no store file given; the store runs in memory");
    UseMemory(s);
    return false;
  }
  OpenError error;
  auto c = Connect(path, false, error);
  if (!c && error.FileAtFault() && Exists(path)) {
    std::string why;
    std::string target = MoveAside(path, why);
    if (target.empty()) {
      Log::Warning("PlayerPrefs: cannot open " + Quoted(path) + " as a database (" + error.message +
                   ") and cannot move it aside (" + why + "); the store runs in memory");
      UseMemory(s);
      return false;
    }
    Log::Warning("PlayerPrefs: cannot open " + Quoted(path) + " as a database (" + error.message +
                 "); moved it to " + Quoted(target) + " and started an empty store");
    c = Connect(path, false, error);
  }
  if (!c) {
    Log::Warning("PlayerPrefs: cannot open " + Quoted(path) + " (" + error.message +
                 "); the store runs in memory");
    UseMemory(s);
    return false;
  }
  s.connection = std::move(c);
  s.path = path;
  ++s.generation;
  return true;
}

void PlayerPrefs::Close() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Disconnect(s);
}

std::string PlayerPrefs::Path() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.path;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return false;
  Use has(c->has.get());
  return Find(c, has, key, "HasKey");
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return defaultValue;
  Use get(c->get.get());
  if (!Find(c, get, key, "GetInt")) return defaultValue;
  if (sqlite3_column_int(get, 0) != static_cast<int>(Kind::Int)) return defaultValue;
  if (sqlite3_column_type(get, 1) != SQLITE_INTEGER) return defaultValue;
  return sqlite3_column_int(get, 1);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Write("SetInt", key, Kind::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return defaultValue;
  Use get(c->get.get());
  if (!Find(c, get, key, "GetFloat")) return defaultValue;
  if (sqlite3_column_int(get, 0) != static_cast<int>(Kind::Float)) return defaultValue;
  switch (sqlite3_column_type(get, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(get, 1));
    case SQLITE_NULL:
      // SQLite stores a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return defaultValue;
  }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Write("SetFloat", key, Kind::Float, [value](sqlite3_stmt* stmt) {
    if (std::isnan(value)) {
      sqlite3_bind_null(stmt, 3);
    } else {
      sqlite3_bind_double(stmt, 3, static_cast<double>(value));
    }
  });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return std::string(defaultValue);
  Use get(c->get.get());
  if (!Find(c, get, key, "GetString")) return std::string(defaultValue);
  if (sqlite3_column_int(get, 0) != static_cast<int>(Kind::Text) ||
      sqlite3_column_type(get, 1) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 1));
  int bytes = sqlite3_column_bytes(get, 1);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Write("SetString", key, Kind::Text, [value](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return Fail(c, "DeleteKey", key);
  Use erase(c->erase.get());
  BindKey(erase, key);
  if (sqlite3_step(erase) != SQLITE_DONE) Fail(c, "DeleteKey", key);
}

void PlayerPrefs::DeleteAll() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c || !Step(c->eraseAll.get())) Fail(c, "DeleteAll");
}

void PlayerPrefs::Save() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!s.connection || s.path.empty() || s.depth > 0) return;
  int rc = sqlite3_wal_checkpoint_v2(s.connection->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                     nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) Fail(s.connection.get(), "Save");
}

PlayerPrefs::Batch::Batch() : exceptions_(std::uncaught_exceptions()) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) {
    Fail(c, "Batch");
    return;
  }
  int depth = s.depth + 1;
  bool begun;
  if (depth == 1) {
    begun = Step(c->begin.get());
  } else {
    Savepoint* sp = SavepointFor(c, depth);
    begun = sp && Step(sp->begin.get());
  }
  // A batch that cannot begin leaves its writes to commit one by one.
  if (!begun) {
    Fail(c, "Batch");
    return;
  }
  s.depth = depth;
  depth_ = depth;
  connection_ = s.generation;
}

PlayerPrefs::Batch::~Batch() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (connection_ != s.generation || depth_ > s.depth || !s.connection) return;
  Connection* c = s.connection.get();
  bool undo = std::uncaught_exceptions() > exceptions_;
  // Ending an outer batch ends any inner one still open (batches kept outside their scope).
  s.depth = depth_ - 1;
  if (depth_ == 1) {
    if (undo) {
      if (!Step(c->rollback.get())) Fail(c, "Batch rollback");
      return;
    }
    if (!Step(c->commit.get())) {
      Fail(c, "Batch commit");
      // Never leave a failed commit open: later writes would join it and be lost with it.
      if (!sqlite3_get_autocommit(c->db.get())) Step(c->rollback.get());
    }
    return;
  }
  Savepoint* sp = SavepointFor(c, depth_);
  if (!sp) {
    Fail(c, "Batch");
    return;
  }
  if (undo && !Step(sp->rollback.get())) Fail(c, "Batch rollback");
  if (!Step(sp->release.get())) Fail(c, "Batch");
}

}  // namespace engine
