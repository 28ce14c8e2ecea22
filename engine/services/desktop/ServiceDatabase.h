#pragma once
// A small SQLite file that a desktop provider keeps its own tables in (remote values, the
// notification queue, the analytics events). Providers open their own connection, so that the
// store's connection and its transactions are never shared; WAL lets both work on one file.
//
// Every statement is prepared with bound parameters: no text from outside ever becomes SQL.
// Nothing throws; an error is logged once per call site kind and the call does nothing.
//
// Another process holding the file's write lock never holds up a frame: nothing waits for it.
// A write that meets it is queued in memory (one log line) and written, in order, with the next
// write after the lock has gone, or when the database closes, which waits a moment for it;
// writes still queued then are given up with one line.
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

  // What is done with a file that is not a sound database of the game's.
  enum class OnDamage {
    None,       // the store's own file, which the store has checked already
    MoveAside,  // a file of the player's: kept aside whole, and a new one started
    Refuse,     // a file named by hand: left exactly as it is, the database kept in memory
  };
  // Empty path: an in-memory database (tests, runs without a store file).
  explicit ServiceDatabase(const std::string& path, OnDamage onDamage = OnDamage::None);
  ~ServiceDatabase();
  ServiceDatabase(const ServiceDatabase&) = delete;
  ServiceDatabase& operator=(const ServiceDatabase&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  // Why a file given with OnDamage::Refuse was left alone; empty otherwise.
  const std::string& Refused() const { return refused_; }
  const std::string& Path() const { return path_; }

  struct Statement {
    std::string sql;
    std::vector<Value> params;
  };
  // Runs the statements as one transaction, or queues them when the file is locked (above).
  // `schema` (CREATE ... IF NOT EXISTS) runs first each time until it has once succeeded.
  void Write(std::vector<Statement> statements);
  void SetSchema(std::string schema);
  // Transactions waiting in the queue (tests).
  std::size_t Queued() const;

  // Runs one statement; `row` (if given) sees each result row as text columns.
  bool Exec(const std::string& sql, const std::vector<Value>& params = {},
            const std::function<void(const std::vector<Value>&)>& row = {});
  // The first column of the first row, if any.
  Value QueryOne(const std::string& sql, const std::vector<Value>& params = {});

 private:
  enum class Outcome { Done, Busy, Failed };
  Outcome Commit(const std::vector<Statement>& statements);  // with mutex_ held
  void Flush();                                               // with mutex_ held

  std::string path_;
  std::string refused_;
  sqlite3* db_ = nullptr;
  std::string schema_;
  bool schemaDone_ = false;
  std::vector<std::vector<Statement>> queue_;
  std::size_t dropped_ = 0;
  bool toldLocked_ = false;
  mutable std::mutex mutex_;
};

}  // namespace engine
