#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneSerializer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The folder web/shell.js mounts on IndexedDB.
constexpr const char* kStoreFolder = "/prefs/";

struct Loop {
  std::function<bool()> frame;
  std::vector<double> milliseconds;
  bool ended = false;
};
Loop& TheLoop() {
  static Loop loop;
  return loop;
}

void CallFrame() {
  Loop& loop = TheLoop();
  const double start = emscripten_get_now();
  const bool more = loop.frame();
  loop.milliseconds.push_back(emscripten_get_now() - start);
  if (!more) {
    loop.ended = true;
    emscripten_cancel_main_loop();
  }
}

// A stamp of the store's files (the database and its journal): any write changes the size or
// the modification time of one of them.
long StoreStamp() {
  long stamp = 0;
  for (const char* name : {"prefs.db", "prefs.db-journal", "prefs.db-wal"}) {
    struct stat st {};
    const std::string path = std::string(kStoreFolder) + name;
    if (stat(path.c_str(), &st) == 0) stamp += static_cast<long>(st.st_size) * 31 + static_cast<long>(st.st_mtime) * 7 + st.st_mtim.tv_nsec;
  }
  return stamp;
}

}  // namespace

WebBackend::WebBackend(WindowOptions options) : SdlBackend([&] {
  options.pacedByHost = true;
  options.keepDriverMappedForLeakCheck = false;
  return std::move(options);
}()) {}

bool WebBackend::Start() {
  if (!SdlBackend::Start()) return false;
  // The page tells why its storage could not be loaded (no IndexedDB in a private window, or
  // storage switched off); the game plays on, with a store that lasts until the page closes.
  char* why = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
    const why = Module.didoziStoreProblem;
    return why ? allocateUTF8(String(why)) : 0;
  })));
  if (why) {
    Log::Warning(std::string("the browser keeps no storage for this page (") + why +
                 "); progress lasts until the page is closed");
    free(why);
  }
  storeStamp_ = StoreStamp();
  return true;
}

void WebBackend::Present() {
  SdlBackend::Present();
  SyncStoreWhenChanged();
}

void WebBackend::SyncStoreWhenChanged() {
  const long stamp = StoreStamp();
  if (stamp == storeStamp_) return;
  storeStamp_ = stamp;
  // Written back at once, so that a page closed right after a save keeps it; shell.js does it
  // again when the page is hidden.
  EM_ASM({ if (Module.didoziSyncStore) Module.didoziSyncStore(); });
}

std::string WebBackend::PreferencesFolder(const std::string&, const std::string&) const { return kStoreFolder; }

bool WebBackend::RunFrames(std::function<bool()> frame) {
  TheLoop().frame = std::move(frame);
  // 0 frames per second: at the browser's display refresh. Returns at once (the stack is not
  // thrown away: under WebAssembly's exceptions that would run main's destructors).
  emscripten_set_main_loop(CallFrame, 0, 0);
  return false;
}

std::string WebBackend::FrameStats() {
  const Loop& loop = TheLoop();
  std::vector<double> ms = loop.milliseconds;
  nlohmann::json j;
  j["frames"] = ms.size();
  j["ended"] = loop.ended;
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    j["medianMs"] = ms[ms.size() / 2];
    j["maxMs"] = ms.back();
  }
  return j.dump();
}

std::unique_ptr<Backend> MakeWindowBackend(WindowOptions options) { return std::make_unique<WebBackend>(std::move(options)); }

}  // namespace engine

// The page's test hooks (tools/test-web.sh reads them through JavaScript): the same state as the
// game's --dump file, and the frame times.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* didozi_dump() {
  static std::string text;
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  text = rt ? engine::SceneSerializer::DumpRun(*rt).dump(1) : "null";
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* didozi_frame_stats() {
  static std::string text;
  text = engine::WebBackend::FrameStats();
  return text.c_str();
}
}
