#pragma once
// The browser backend: SDL's emscripten window on the page's canvas (WebGL 2, touch and mouse
// into Input), the frames called by the browser at each display refresh, and the store in a
// folder the page keeps in IndexedDB (web/shell.js mounts and loads it before the game starts;
// the backend writes it back after each change of the store).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/sdl/SdlBackend.h"

namespace engine {

class WebBackend : public SdlBackend {
 public:
  explicit WebBackend(WindowOptions options);
  bool Start() override;
  void Present() override;
  std::string PreferencesFolder(const std::string& organisation, const std::string& app) const override;
  bool RunFrames(std::function<bool()> frame) override;

  // What the page's test hook reports of the frames so far (JSON): how many ran, whether the
  // loop has ended, the median and the slowest frame in milliseconds.
  static std::string FrameStats();

 private:
  void SyncStoreWhenChanged();
  std::uint64_t storeCommits_ = 0;  // the store's commits written back so far
};

}  // namespace engine
