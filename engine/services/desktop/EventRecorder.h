#pragma once
// Where the desktop analytics providers write what the game reports: one row per event in the
// table "events" of an SQLite file (kind, name, parameters as JSON, wall time, frame), and,
// when asked for, the same as one JSON object a line in a text file. Safe from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ServiceDatabase;

class EventRecorder {
 public:
  struct Row {
    std::string kind, name;
    nlohmann::json params;
  };

  // Empty paths: no table file (kept in memory) and no JSON lines. A table file that is not
  // one of the game's is moved aside (the player's own), or left as it
  // is with `refuseDamaged` (a file named by hand).
  EventRecorder(const std::string& databasePath, const std::string& jsonLinesPath,
                bool refuseDamaged = false);
  ~EventRecorder();

  void Record(const std::string& kind, const std::string& name, nlohmann::json params = nlohmann::json::object());
  std::vector<Row> Rows() const;
  // Why a table file named by hand was left alone (the events are then kept in memory).
  std::string Refused() const;

 private:
  std::unique_ptr<ServiceDatabase> db_;
  std::string jsonLinesPath_;
  bool jsonLinesFailed_ = false;
  std::mutex mutex_;
};

}  // namespace engine
