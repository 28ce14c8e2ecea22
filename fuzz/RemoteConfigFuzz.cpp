// The remote configuration's two readers of outside text: a source's body (one JSON object of
// key -> value) and the rows the provider keeps in the player's store (active and fetched
// values, the fetch times), which anybody can edit. Whatever they hold, the provider starts,
// keeps its times in their window and answers every key.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/desktop/DesktopRemoteConfig.h"
#include "engine/services/desktop/ServiceDatabase.h"

namespace {
std::string gPath;
const engine::WallClock::time_point kNow{std::chrono::seconds(1'800'000'000)};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  gPath = std::string(dir) + "/didozi-fuzz-remote-" + std::to_string(::getpid()) + ".db";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string whole(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values{{"K", "kept"}};
  std::string why;
  const bool parsed = engine::DesktopRemoteConfig::ParseValues(whole, values, why);
  if (!parsed && (values.size() != 1 || values.at("K") != "kept" || why.empty())) __builtin_trap();

  FuzzedDataProvider in(data, size);
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((gPath + suffix).c_str());
  {
    engine::ServiceDatabase db(gPath);
    db.Exec("CREATE TABLE remote_config (slot TEXT PRIMARY KEY, value TEXT NOT NULL)");
    for (const char* slot : {"active", "fetched", "info"})
      db.Exec("INSERT INTO remote_config VALUES (?, ?)", {std::string(slot), in.ConsumeRandomLengthString(4096)});
  }
  engine::DesktopRemoteConfigOptions o;
  o.databasePath = gPath;
  o.syncAtStart = false;
  o.clock = [] { return kNow; };
  engine::DesktopRemoteConfig rc(o);
  const engine::ConfigInfo info = rc.Info();
  if (info.fetchTime > kNow || info.fetchTime < engine::WallClock::time_point{}) __builtin_trap();
  if (info.throttledEndTime > kNow + engine::DesktopRemoteConfig::kMaxThrottle) __builtin_trap();
  rc.GetValue("VerticalForce");
  rc.Activate();
  return 0;
}
