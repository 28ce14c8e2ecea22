/*
 * Wraps one SQLite connection behind Exec, which prepares, binds, steps and finalizes a single
 * statement under a lock; QueryOne is built on it. If opening fails, the handle stays null and
 * later calls return false or no value, so callers keep running without storage.
 */
#include "engine/platform/ServiceDatabase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

ServiceDatabase::ServiceDatabase(const std::string& path) : path_(path) {
  const std::string name = path.empty() ? ":memory:" : path;
  if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    Log::Warning("service database " + path + " cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed;
    // closing null does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // The store may hold its write lock for a moment; wait for it rather than fail.
  sqlite3_busy_timeout(db_, 2000);
  if (!path.empty()) Exec("PRAGMA journal_mode=WAL");
}

ServiceDatabase::~ServiceDatabase() {
  if (db_) sqlite3_close(db_);
}

bool ServiceDatabase::Exec(const std::string& sql, const std::vector<Value>& params,
                           const std::function<void(const std::vector<Value>&)>& row) {
  // Held for the whole statement, row callbacks included, which also keeps sqlite3_errmsg tied to
  // this call's own error.
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    Log::Warning(std::string("service database: ") + sqlite3_errmsg(db_));
    return false;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, so params[0] binds to the first question mark. The
    // transient flag makes SQLite copy the text.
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
      // The type is checked first so that NULL stays distinct from empty text; numbers arrive
      // converted to text.
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) columns.emplace_back(std::nullopt);
      else
        columns.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
    }
    row(columns);
  }
  // An error midway returns false, though earlier rows have already reached the callback.
  const bool ok = rc == SQLITE_DONE;
  if (!ok) Log::Warning(std::string("service database: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return ok;
}

ServiceDatabase::Value ServiceDatabase::QueryOne(const std::string& sql, const std::vector<Value>& params) {
  Value out;
  bool first = true;
  Exec(sql, params, [&](const std::vector<Value>& columns) {
    // Later rows are stepped through but ignored: rows "a", "b" give "a". No row, a NULL and a
    // failure before the first row all give an empty value.
    if (first && !columns.empty()) out = columns[0];
    first = false;
  });
  return out;
}

}  // namespace engine
