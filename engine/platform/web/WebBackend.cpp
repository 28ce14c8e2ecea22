#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneSerializer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/PlayerPrefs.h"

namespace engine {
namespace {

// The folder web/shell.js mounts on IndexedDB.
constexpr const char* kStoreFolder = "/prefs/";

// The frame times are kept for the last kKeptFrames frames only, in place: a page left open
// for hours keeps no more than that.
constexpr std::size_t kKeptFrames = 4096;

struct Loop {
  std::function<bool()> frame;
  std::vector<double> milliseconds;  // a ring of the last frames' times
  std::uint64_t frames = 0;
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
  const double ms = emscripten_get_now() - start;
  if (loop.milliseconds.size() < kKeptFrames) loop.milliseconds.push_back(ms);
  else loop.milliseconds[loop.frames % kKeptFrames] = ms;
  ++loop.frames;
  if (!more) {
    loop.ended = true;
    emscripten_cancel_main_loop();
  }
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
  storeCommits_ = PlayerPrefs::CommitCount();
  return true;
}

void WebBackend::Present() {
  SdlBackend::Present();
  SyncStoreWhenChanged();
}

void WebBackend::SyncStoreWhenChanged() {
  const std::uint64_t commits = PlayerPrefs::CommitCount();
  if (commits == storeCommits_) return;
  storeCommits_ = commits;
  // Written back at once, so that a page closed right after a save keeps it; shell.js does it
  // again when the page is hidden.
  EM_ASM({ if (Module.didoziSyncStore) Module.didoziSyncStore(); });
}

std::string WebBackend::PreferencesFolder(const std::string&, const std::string&) const { return kStoreFolder; }

bool WebBackend::RunFrames(std::function<bool()> frame) {
  TheLoop().frame = std::move(frame);
  TheLoop().milliseconds.reserve(kKeptFrames);
  // 0 frames per second: at the browser's display refresh. Returns at once (the stack is not
  // thrown away: under WebAssembly's exceptions that would run main's destructors).
  emscripten_set_main_loop(CallFrame, 0, 0);
  return false;
}

std::string WebBackend::FrameStats() {
  const Loop& loop = TheLoop();
  std::vector<double> ms = loop.milliseconds;
  nlohmann::json j;
  j["frames"] = loop.frames;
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
