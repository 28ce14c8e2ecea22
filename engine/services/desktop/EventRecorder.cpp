#include "engine/services/desktop/EventRecorder.h"

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/desktop/ServiceDatabase.h"

namespace engine {

EventRecorder::EventRecorder(const std::string& databasePath, const std::string& jsonLinesPath, bool refuseDamaged)
    : db_(std::make_unique<ServiceDatabase>(databasePath, refuseDamaged ? ServiceDatabase::OnDamage::Refuse
                                                                         : ServiceDatabase::OnDamage::MoveAside)),
      jsonLinesPath_(jsonLinesPath) {
  db_->SetSchema(
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time TEXT NOT NULL, frame INTEGER NOT NULL, "
      "kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)");
}

EventRecorder::~EventRecorder() = default;

void EventRecorder::Record(const std::string& kind, const std::string& name, nlohmann::json params) {
  const std::string time = FormatTime(WallClock::now());
  const long frame = Time::frameCount();
  db_->Write({{"INSERT INTO events (time, frame, kind, name, params) VALUES (?, CAST(? AS INTEGER), ?, ?, ?)",
               {time, std::to_string(frame), kind, name, params.dump()}}});
  if (jsonLinesPath_.empty()) return;
  nlohmann::json line{{"time", time}, {"frame", frame}, {"kind", kind}, {"name", name}, {"params", params}};
  std::lock_guard lock(mutex_);
  std::ofstream out(jsonLinesPath_, std::ios::app);
  out << line.dump() << "\n";
  if (!out && !jsonLinesFailed_) {
    jsonLinesFailed_ = true;
    Log::Warning("analytics events cannot be written to " + jsonLinesPath_);
  }
}

std::string EventRecorder::Refused() const { return db_->Refused(); }

std::vector<EventRecorder::Row> EventRecorder::Rows() const {
  std::vector<Row> rows;
  db_->Exec("SELECT kind, name, params FROM events ORDER BY id", {}, [&](const std::vector<ServiceDatabase::Value>& r) {
    rows.push_back({r[0].value_or(""), r[1].value_or(""), nlohmann::json::parse(r[2].value_or("{}"), nullptr, false)});
  });
  return rows;
}

}  // namespace engine
