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
#include <map>
#include <algorithm>
#include <memory>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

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

// A change that could not be written because another process held the store's write lock.
struct PendingValue {
  bool erased = false;
  Kind kind = Kind::Int;
  long long integer = 0;
  double real = 0;
  bool isNull = false;  // a NaN float
  std::string text;
};

struct Pending {
  bool deleteAll = false;
  std::map<std::string, PendingValue, std::less<>> values;
  bool Empty() const { return !deleteAll && values.empty(); }
  std::size_t Count() const { return values.size() + (deleteAll ? 1 : 0); }
};

struct State {
  std::mutex mutex;
  std::unique_ptr<Connection> connection;
  std::string path;       // empty while in memory
  long generation = 0;    // changes with every connection, so stale batches can tell
  int depth = 0;          // open batches on the current connection
  // Set when a write met the lock: later writes go to `pending` without waiting again, until
  // the next save writes them all.
  bool deferring = false;
  Pending pending;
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

constexpr int kBusyWaitMs = 500;
constexpr int kBusyWaitAtCloseMs = 3000;  // nothing else is left to do then

// Looks at what is at `path` without opening it: nothing yet or a plain file can be opened;
// anything else (a folder, a pipe, a device, a dangling link) is refused with the reason.
bool Inspect(const std::string& path, OpenError& error) {
  std::string why = StoreFile::NotAPlainFile(path);
  if (why.empty()) return true;
  error = {SQLITE_CANTOPEN, why};
  return false;
}

// Whether an existing database is ours: sound pages, and no tables or our prefs table among them.
bool CheckContents(sqlite3* db, OpenError& error) {
  // Reads every page, so a file with a sound header but damaged contents is caught now and
  // not halfway through a stage.
  std::string check;
  if (!RunOnce(db, "PRAGMA quick_check", error, &check)) return false;
  if (check != "ok") {
    error = {SQLITE_CORRUPT, "integrity check: " + check};
    return false;
  }
  std::string tables, columns;
  if (!RunOnce(db, "SELECT group_concat(name, ',') FROM sqlite_master WHERE type = 'table'", error, &tables))
    return false;
  if (tables.empty()) return true;
  // The game's services keep tables of their own beside ours; a database without ours belongs
  // to some other program.
  if (("," + tables + ",").find(",prefs,") == std::string::npos) {
    error = {SQLITE_ERROR, "a database of some other program (tables " + tables + ")"};
    return false;
  }
  if (!RunOnce(db, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')", error, &columns)) return false;
  if (columns != "key,kind,value") {
    error = {SQLITE_ERROR, "its prefs table has other columns (" + columns + ")"};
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
  // Another connection to the same file (a tool, a second copy of the game) may hold the
  // write lock for a moment; a save waits this long for it, then keeps its values in memory.
  sqlite3_busy_timeout(db, kBusyWaitMs);

  if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
    error = {SQLITE_READONLY, "the file is not writable"};
    return nullptr;
  }
  // Nothing is written to a file until it is known to be ours (or new): no table added, no
  // journal mode switched.
  if (!inMemory && !CheckContents(db, error)) return nullptr;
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


// Renames the file (and its write-ahead log and index, which belong to it) to an unused
// "<path>.broken-<unix seconds>" name. Returns the new name, or empty with `why` set.
void UseMemory(State& s) {
  s.connection.reset();
  s.path.clear();
  s.depth = 0;
  s.pending = {};
  s.deferring = false;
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

bool Step(sqlite3_stmt* stmt) {
  Use use(stmt);
  return sqlite3_step(use) == SQLITE_DONE;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

void BindKey(sqlite3_stmt* stmt, std::string_view key);

// Binds a pending value as the set statement's kind and value.
void BindPending(sqlite3_stmt* set, const PendingValue& v) {
  sqlite3_bind_int(set, 2, static_cast<int>(v.kind));
  switch (v.kind) {
    case Kind::Int: sqlite3_bind_int64(set, 3, v.integer); break;
    case Kind::Float:
      if (v.isNull) sqlite3_bind_null(set, 3);
      else sqlite3_bind_double(set, 3, v.real);
      break;
    case Kind::Text:
      sqlite3_bind_text(set, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
      break;
  }
}

// The first change that meets the lock says so, once; the rest join it quietly.
void Defer(State& s, std::string_view what, std::string_view key) {
  if (!s.deferring) {
    Log::Warning("PlayerPrefs: " + std::string(what) + "(" + Quoted(key) +
                 ") met the store locked by another process; changes are kept in memory and written "
                 "with the next save");
  }
  s.deferring = true;
}

// Writes every pending change in one transaction, waiting for the lock up to the busy
// timeout. True when nothing is left pending.
bool Flush(State& s) {
  if (!s.deferring) return true;
  Connection* c = s.connection.get();
  if (!c || s.depth > 0) return false;
  Use begin(c->begin.get());
  int rc = sqlite3_step(begin);
  if (rc != SQLITE_DONE) {
    if (!IsBusy(rc)) Fail(c, "Save");
    return false;
  }
  bool ok = true;
  if (s.pending.deleteAll) ok = Step(c->eraseAll.get());
  for (auto& [key, v] : s.pending.values) {
    if (!ok) break;
    if (v.erased) {
      Use erase(c->erase.get());
      BindKey(erase, key);
      ok = sqlite3_step(erase) == SQLITE_DONE;
    } else {
      Use set(c->set.get());
      BindKey(set, key);
      BindPending(set, v);
      ok = sqlite3_step(set) == SQLITE_DONE;
    }
  }
  if (ok) ok = Step(c->commit.get());
  if (!ok) {
    Fail(c, "Save: writing the changes kept in memory");
    if (!sqlite3_get_autocommit(c->db.get())) Step(c->rollback.get());
    return false;
  }
  Log::Info("PlayerPrefs: the store is free again; wrote the " + std::to_string(s.pending.Count()) +
            " changes kept in memory");
  s.pending = {};
  s.deferring = false;
  return true;
}

// Closes the current connection, first committing what an open batch holds and writing what
// waits in memory. False when pending changes could not be written.
bool Disconnect(State& s) {
  bool kept = true;
  if (s.connection && s.depth > 0) {
    Use commit(s.connection->commit.get());
    if (sqlite3_step(commit) != SQLITE_DONE) Fail(s.connection.get(), "Close: committing the open batch");
    s.depth = 0;
  }
  // A batch that met the lock but wrote nothing leaves nothing to lose.
  if (s.connection && s.deferring && !s.pending.Empty()) {
    sqlite3_busy_timeout(s.connection->db.get(), kBusyWaitAtCloseMs);
    if (!Flush(s)) {
      std::string keys;
      for (auto& [key, v] : s.pending.values) keys += (keys.empty() ? "" : ", ") + Quoted(key);
      if (s.pending.deleteAll) keys += (keys.empty() ? "" : ", ") + std::string("DeleteAll");
      Log::Error("PlayerPrefs: " + Quoted(s.path) + " is still locked by another process; " +
                 std::to_string(s.pending.Count()) + " changes are lost: " + keys);
      kept = false;
    }
  }
  s.pending = {};
  s.deferring = false;
  s.connection.reset();
  s.path.clear();
  s.depth = 0;
  ++s.generation;
  return kept;
}

// The pending change of a key, if one decides it: `value` is null for a key erased.
bool PendingFor(const State& s, std::string_view key, const PendingValue*& value) {
  if (!s.deferring) return false;
  if (auto it = s.pending.values.find(key); it != s.pending.values.end()) {
    value = it->second.erased ? nullptr : &it->second;
    return true;
  }
  if (s.pending.deleteAll) {
    value = nullptr;
    return true;
  }
  return false;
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
void Write(std::string_view what, std::string_view key, Kind kind, PendingValue value, BindValue bindValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return Fail(c, what, key);
  value.kind = kind;
  if (s.deferring && s.depth == 0) {
    s.pending.values[std::string(key)] = std::move(value);
    return;
  }
  Use set(c->set.get());
  BindKey(set, key);
  sqlite3_bind_int(set, 2, static_cast<int>(kind));
  bindValue(static_cast<sqlite3_stmt*>(set));
  int rc = sqlite3_step(set);
  if (rc == SQLITE_DONE) return;
  if (IsBusy(rc) && s.depth == 0) {
    Defer(s, what, key);
    s.pending.values[std::string(key)] = std::move(value);
    return;
  }
  Fail(c, what, key);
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

}  // namespace

std::uint64_t PlayerPrefs::CommitCount() { return CommitCounter().load(std::memory_order_relaxed); }

bool PlayerPrefs::Open(const std::string& path, OnDamage onDamage, std::string* problem) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Disconnect(s);
  if (path.empty()) {
    Log::Warning("PlayerPrefs: no store file given; the store runs in memory");
    UseMemory(s);
    return false;
  }
  OpenError error;
  std::unique_ptr<Connection> c;
  if (Inspect(path, error)) {
    StoreFile::Sidecars sidecars(path);
    c = Connect(path, false, error);
    if (!c) sidecars.RemoveNew();
  }
  if (!c && error.FileAtFault() && StoreFile::Exists(path)) {
    if (onDamage == OnDamage::Refuse) {
      // The caller that named the file reports it, once.
      if (problem) *problem = error.message;
      else Log::Warning("PlayerPrefs: " + Quoted(path) + " is not a usable store (" + error.message + "); left as it is");
      UseMemory(s);
      return false;
    }
    std::string why;
    std::string target = StoreFile::MoveAside(path, why);
    if (target.empty()) {
      Log::Warning("PlayerPrefs: cannot open " + Quoted(path) + " as a database (" + error.message +
                   ") and cannot move it aside (" + why + "); the store runs in memory");
      if (problem) *problem = error.message;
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
    if (problem) *problem = error.message;
    UseMemory(s);
    return false;
  }
  s.connection = std::move(c);
  s.path = path;
  ++s.generation;
  return true;
}

bool PlayerPrefs::Close() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return Disconnect(s);
}

std::string PlayerPrefs::Path() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.path;
}

std::size_t PlayerPrefs::PendingChanges() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.deferring ? s.pending.Count() : 0;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (const PendingValue* v = nullptr; PendingFor(s, key, v)) return v != nullptr;
  Connection* c = Current(s);
  if (!c) return false;
  Use has(c->has.get());
  return Find(c, has, key, "HasKey");
}

PlayerPrefs::Type PlayerPrefs::TypeOf(std::string_view key) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  auto typeOf = [](Kind kind) {
    switch (kind) {
      case Kind::Int: return Type::Int;
      case Kind::Float: return Type::Float;
      case Kind::Text: return Type::String;
    }
    return Type::None;
  };
  if (const PendingValue* v = nullptr; PendingFor(s, key, v)) return v ? typeOf(v->kind) : Type::None;
  Connection* c = Current(s);
  if (!c) return Type::None;
  Use get(c->get.get());
  if (!Find(c, get, key, "TypeOf")) return Type::None;
  // The type whose getter gives the stored value back; another program's rows may fit none.
  const Type type = typeOf(static_cast<Kind>(sqlite3_column_int(get, 0)));
  const int stored = sqlite3_column_type(get, 1);
  if (type == Type::Int) {
    const sqlite3_int64 v = sqlite3_column_int64(get, 1);
    if (stored != SQLITE_INTEGER || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return Type::None;
  }
  if (type == Type::Float && stored != SQLITE_NULL) {
    const double v = sqlite3_column_double(get, 1);
    if ((stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) ||
        (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()))
      return Type::None;
  }
  if (type == Type::String && stored != SQLITE_TEXT) return Type::None;
  return type;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (const PendingValue* v = nullptr; PendingFor(s, key, v))
    return v && v->kind == Kind::Int ? static_cast<int>(v->integer) : defaultValue;
  Connection* c = Current(s);
  if (!c) return defaultValue;
  Use get(c->get.get());
  if (!Find(c, get, key, "GetInt")) return defaultValue;
  if (sqlite3_column_int(get, 0) != static_cast<int>(Kind::Int)) return defaultValue;
  if (sqlite3_column_type(get, 1) != SQLITE_INTEGER) return defaultValue;
  // A value written by another program may not fit an int.
  const sqlite3_int64 value = sqlite3_column_int64(get, 1);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(value);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  PendingValue v;
  v.integer = value;
  Write("SetInt", key, Kind::Int, v, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (const PendingValue* v = nullptr; PendingFor(s, key, v)) {
    if (!v || v->kind != Kind::Float) return defaultValue;
    return v->isNull ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v->real);
  }
  Connection* c = Current(s);
  if (!c) return defaultValue;
  Use get(c->get.get());
  if (!Find(c, get, key, "GetFloat")) return defaultValue;
  if (sqlite3_column_int(get, 0) != static_cast<int>(Kind::Float)) return defaultValue;
  switch (sqlite3_column_type(get, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: {
      // A double written by another program may be beyond a float: that is the default too.
      const double value = sqlite3_column_double(get, 1);
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
      return static_cast<float>(value);
    }
    case SQLITE_NULL:
      // SQLite stores a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return defaultValue;
  }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  PendingValue v;
  v.real = value;
  v.isNull = std::isnan(value);
  Write("SetFloat", key, Kind::Float, v, [value](sqlite3_stmt* stmt) {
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
  if (const PendingValue* v = nullptr; PendingFor(s, key, v))
    return v && v->kind == Kind::Text ? v->text : std::string(defaultValue);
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
  PendingValue v;
  v.text = std::string(value);
  Write("SetString", key, Kind::Text, v, [value](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return Fail(c, "DeleteKey", key);
  PendingValue erased;
  erased.erased = true;
  if (s.deferring && s.depth == 0) {
    s.pending.values[std::string(key)] = erased;
    return;
  }
  Use erase(c->erase.get());
  BindKey(erase, key);
  int rc = sqlite3_step(erase);
  if (rc == SQLITE_DONE) return;
  if (IsBusy(rc) && s.depth == 0) {
    Defer(s, "DeleteKey", key);
    s.pending.values[std::string(key)] = erased;
    return;
  }
  Fail(c, "DeleteKey", key);
}

void PlayerPrefs::DeleteAll() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  Connection* c = Current(s);
  if (!c) return Fail(c, "DeleteAll");
  auto defer = [&s] {
    s.pending.values.clear();
    s.pending.deleteAll = true;
  };
  if (s.deferring && s.depth == 0) return defer();
  Use eraseAll(c->eraseAll.get());
  int rc = sqlite3_step(eraseAll);
  if (rc == SQLITE_DONE) return;
  if (IsBusy(rc) && s.depth == 0) {
    Defer(s, "DeleteAll", "");
    return defer();
  }
  Fail(c, "DeleteAll");
}

void PlayerPrefs::Save() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!s.connection || s.path.empty() || s.depth > 0) return;
  if (!Flush(s)) return;
  int rc = sqlite3_wal_checkpoint_v2(s.connection->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                     nullptr, nullptr);
  if (rc != SQLITE_OK && !IsBusy(rc)) Fail(s.connection.get(), "Save");
}

// What a batch that could not take the lock wrote to memory, to undo if its scope ends by an
// exception.
struct PlayerPrefs::Batch::Undo {
  bool deferring = false;
  Pending pending;
};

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
  int rc = SQLITE_OK;
  if (depth == 1) {
    // What waits in memory goes first, in its own commit: this batch may yet be rolled back.
    if (s.deferring) Flush(s);
    if (s.deferring) {
      rc = SQLITE_BUSY;
      begun = false;
    } else {
      Use begin(c->begin.get());
      rc = sqlite3_step(begin);
      begun = rc == SQLITE_DONE;
    }
  } else {
    Savepoint* sp = SavepointFor(c, depth);
    begun = sp && Step(sp->begin.get());
  }
  if (!begun && depth == 1 && IsBusy(rc)) {
    // Locked by another process: the batch's writes wait in memory for the next save.
    Defer(s, "Batch", "");
    undo_ = std::make_unique<Undo>(Undo{s.deferring, s.pending});
    connection_ = s.generation;
    return;
  }
  // A batch that cannot begin for another reason leaves its writes to commit one by one.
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
  bool undo = std::uncaught_exceptions() > exceptions_;
  if (undo_) {
    if (undo && connection_ == s.generation) s.pending = std::move(undo_->pending);
    return;
  }
  if (connection_ != s.generation || depth_ > s.depth || !s.connection) return;
  Connection* c = s.connection.get();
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
