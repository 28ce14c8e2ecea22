#pragma once
// A small SQLite file that a desktop provider keeps its own tables in (remote values, the
// notification queue, the analytics events). Providers open their own connection, so that the
// store's connection and its transactions are never shared; WAL lets both work on one file.
//
// Every statement is prepared with bound parameters: no text from outside ever becomes SQL.
// Nothing throws; an error is logged once per call site kind and the call does nothing.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class ServiceDatabase {
 public:
  // A value bound to a '?' of a statement, or read from a column.
  using Value = std::optional<std::string>;  // nullopt is SQL NULL

  // Empty path: an in-memory database (tests, runs without a store file).
  explicit ServiceDatabase(const std::string& path);
  ~ServiceDatabase();
  ServiceDatabase(const ServiceDatabase&) = delete;
  ServiceDatabase& operator=(const ServiceDatabase&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  // Runs one statement; `row` (if given) sees each result row as text columns.
  bool Exec(const std::string& sql, const std::vector<Value>& params = {},
            const std::function<void(const std::vector<Value>&)>& row = {});
  // The first column of the first row, if any.
  Value QueryOne(const std::string& sql, const std::vector<Value>& params = {});

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace engine
