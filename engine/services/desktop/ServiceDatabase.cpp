#include "engine/services/desktop/ServiceDatabase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

namespace engine {

ServiceDatabase::ServiceDatabase(const std::string& path, OnDamage onDamage) : path_(path) {
  std::string name = path.empty() ? ":memory:" : path;
  if (!path.empty() && onDamage != OnDamage::None) {
    // Nothing is written to a file until it is known to be ours: no table added, no journal
    // mode switched in another program's database.
    // Every table the game's databases hold; a database with another is some other program's.
    if (std::string why = StoreFile::Problem(path, {"events", "notifications", "prefs", "remote_config"}); !why.empty()) {
      if (onDamage == OnDamage::Refuse) {
        refused_ = why;
        Log::Warning("service database " + path + " is not one of the game's (" + why + "); left as it is");
        name = ":memory:";
      } else if (std::string aside, error; !(aside = StoreFile::MoveAside(path, error)).empty()) {
        Log::Warning("service database " + path + " is not one of the game's (" + why + "); moved it to " + aside +
                     " and started a new one");
      } else {
        Log::Warning("service database " + path + " is not one of the game's (" + why + ") and cannot be moved aside (" +
                     error + "); kept in memory");
        name = ":memory:";
      }
    }
  }
  if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    Log::Warning("service database " + path + " cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Nothing waits for another process's lock while the game runs (writes are queued instead).
  sqlite3_busy_timeout(db_, 0);
  if (name != ":memory:") Exec("PRAGMA journal_mode=WAL");
}

namespace {
constexpr int kWaitAtCloseMs = 1000;
constexpr std::size_t kMaxQueued = 1000;  // transactions; the oldest go beyond that
}  // namespace

ServiceDatabase::~ServiceDatabase() {
  std::lock_guard lock(mutex_);
  if (!db_) return;
  if (!queue_.empty()) {
    // The last chance: wait a moment for the lock, as the store does at exit.
    sqlite3_busy_timeout(db_, kWaitAtCloseMs);
    Flush();
    if (!queue_.empty() || dropped_ > 0)
      Log::Error("service database " + path_ + " stayed locked by another process; " +
                 std::to_string(queue_.size() + dropped_) + " writes are given up");
  }
  sqlite3_close(db_);
}

void ServiceDatabase::SetSchema(std::string schema) {
  std::lock_guard lock(mutex_);
  schema_ = std::move(schema);
  schemaDone_ = false;
  if (db_) Commit({});
}

ServiceDatabase::Outcome ServiceDatabase::Commit(const std::vector<Statement>& statements) {
  auto step = [&](const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    for (std::size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (params[i]) sqlite3_bind_text(stmt, at, params[i]->c_str(), static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
      else sqlite3_bind_null(stmt, at);
    }
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
  };
  int rc = step("BEGIN IMMEDIATE", {});
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return Outcome::Busy;
  if (rc == SQLITE_OK && !schemaDone_ && !schema_.empty()) rc = sqlite3_exec(db_, schema_.c_str(), nullptr, nullptr, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < statements.size(); ++i) rc = step(statements[i].sql, statements[i].params);
  if (rc == SQLITE_OK) rc = step("COMMIT", {});
  if (rc == SQLITE_OK) {
    schemaDone_ = true;
    return Outcome::Done;
  }
  const int code = rc & 0xff;
  const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  if (!busy) Log::Warning(std::string("service database: ") + sqlite3_errmsg(db_));
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return busy ? Outcome::Busy : Outcome::Failed;
}

void ServiceDatabase::Flush() {
  std::size_t written = 0;
  while (written < queue_.size()) {
    const Outcome outcome = Commit(queue_[written]);
    if (outcome == Outcome::Busy) break;
    ++written;  // done, or failed for good (logged): either way it leaves the queue
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(written));
  if (queue_.empty() && toldLocked_ && written > 0) {
    Log::Info("service database " + path_ + " is free again; wrote the " + std::to_string(written) + " queued writes");
    toldLocked_ = false;
  }
}

void ServiceDatabase::Write(std::vector<Statement> statements) {
  std::lock_guard lock(mutex_);
  if (!db_) return;
  queue_.push_back(std::move(statements));
  Flush();
  if (queue_.empty()) return;
  if (!toldLocked_) {
    Log::Warning("service database " + path_ + " is locked by another process; its writes wait in memory");
    toldLocked_ = true;
  }
  if (queue_.size() > kMaxQueued) {
    queue_.erase(queue_.begin());
    ++dropped_;
  }
}

std::size_t ServiceDatabase::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool ServiceDatabase::Exec(const std::string& sql, const std::vector<Value>& params,
                           const std::function<void(const std::vector<Value>&)>& row) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    Log::Warning(std::string("service database: ") + sqlite3_errmsg(db_));
    return false;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    if (params[i]) sqlite3_bind_text(stmt, at, params[i]->c_str(), static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt, at);
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!row) continue;
    std::vector<Value> columns;
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) columns.emplace_back(std::nullopt);
      else
        columns.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
    }
    row(columns);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) Log::Warning(std::string("service database: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return ok;
}

ServiceDatabase::Value ServiceDatabase::QueryOne(const std::string& sql, const std::vector<Value>& params) {
  Value out;
  bool first = true;
  Exec(sql, params, [&](const std::vector<Value>& columns) {
    if (first && !columns.empty()) out = columns[0];
    first = false;
  });
  return out;
}

}  // namespace engine
