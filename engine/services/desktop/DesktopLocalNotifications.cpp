#include "engine/services/desktop/DesktopLocalNotifications.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/services/desktop/ServiceDatabase.h"

namespace engine {

namespace {
std::string Seconds(WallClock::time_point t) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(const std::string& databasePath, WallClock::time_point now)
    : db_(std::make_unique<ServiceDatabase>(databasePath)) {
  db_->SetSchema(
      "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY, channel TEXT NOT NULL, title TEXT NOT NULL, "
      "body TEXT NOT NULL, fire_time INTEGER NOT NULL, fire_time_text TEXT NOT NULL)");
  const std::string cut = Seconds(now);
  std::vector<std::string> delivered;
  db_->Exec("SELECT title FROM notifications WHERE fire_time <= CAST(? AS INTEGER) ORDER BY fire_time, id", {cut},
            [&](const std::vector<ServiceDatabase::Value>& row) { delivered.push_back(row[0].value_or("")); });
  for (auto& title : delivered) Log::Info("Notification delivered: " + title);
  if (!delivered.empty()) db_->Write({{"DELETE FROM notifications WHERE fire_time <= CAST(? AS INTEGER)", {cut}}});
}

DesktopLocalNotifications::~DesktopLocalNotifications() = default;

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (!HasChannel(channel.id)) channels_.push_back(channel);
}

bool DesktopLocalNotifications::HasChannel(const std::string& id) const {
  return std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == id; });
}

void DesktopLocalNotifications::Send(const LocalNotification& n, const std::string& channelId) {
  // A phone drops a notification sent to a channel that was never registered.
  if (!HasChannel(channelId)) {
    Log::Warning("notification '" + n.title + "' not queued: no channel " + channelId);
    return;
  }
  db_->Write({{"INSERT INTO notifications (channel, title, body, fire_time, fire_time_text) VALUES (?, ?, ?, CAST(? AS INTEGER), ?)",
               {channelId, n.title, n.text, Seconds(n.fireTime), FormatTime(n.fireTime)}}});
}

void DesktopLocalNotifications::CancelAll() { db_->Write({{"DELETE FROM notifications", {}}}); }

std::vector<DesktopLocalNotifications::Queued> DesktopLocalNotifications::Pending() const {
  std::vector<Queued> out;
  db_->Exec("SELECT channel, title, body, fire_time FROM notifications ORDER BY fire_time, id", {},
            [&](const std::vector<ServiceDatabase::Value>& row) {
              // A row of another shape (a time that is no number) reads as due now, not as a throw.
              long long seconds = 0;
              const std::string at = row[3].value_or("0");
              std::from_chars(at.data(), at.data() + at.size(), seconds);
              seconds = std::clamp(seconds, 0LL, 1LL << 40);
              out.push_back({row[0].value_or(""), row[1].value_or(""), row[2].value_or(""),
                             WallClock::time_point(std::chrono::seconds(seconds))});
            });
  return out;
}

}  // namespace engine
