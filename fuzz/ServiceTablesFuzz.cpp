// The services' own database file as anything could leave it (another program's database, a
// damaged or cut-short file, rows of any type): the analytics table and the notification queue
// start on it without a crash, and a file that is not one of the game's is never written.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/desktop/DesktopLocalNotifications.h"
#include "engine/services/desktop/EventRecorder.h"

namespace {
std::string gPath;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  static engine::Runtime runtime;  // the events are stamped with its frame
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  gPath = std::string(dir) + "/didozi-fuzz-tables-" + std::to_string(::getpid()) + ".db";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((gPath + suffix).c_str());
  const std::string file(reinterpret_cast<const char*>(data), size);
  std::ofstream(gPath, std::ios::binary) << file;
  {
    // Named by hand: whatever it is, a file the game does not take stays byte for byte.
    engine::EventRecorder named(gPath, "", true);
    named.Rows();
    if (!named.Refused().empty()) {
      named.Record("event", "StageStart");
      if (Bytes(gPath) != file) __builtin_trap();
    }
  }
  {
    engine::EventRecorder own(gPath, "");
    own.Record("event", "StageStart", {{"success", 1}});
    own.Rows();
  }
  engine::DesktopLocalNotifications queue(gPath, engine::WallClock::time_point(std::chrono::seconds(1'800'000'000)));
  queue.Pending();
  queue.CancelAll();
  return 0;
}
