#pragma once
// The backend of runs without a window or GL (tests, bots, benchmarks): no events, a fixed
// screen size, the system's clock, the desktop's preferences folder and the console log.
#include "engine/core/Backend.h"

namespace engine {

struct HeadlessOptions {
  // The screen the game lays itself out for (a phone held upright).
  int width = 1080;
  int height = 1920;
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& options = {}) : options_(options) {}
  bool Start() override;
  bool PumpEvents() override { return true; }
  void Present() override {}
  double Seconds() const override;
  // The folder the desktop window's library gives, so that both kinds of run share one store.
  std::string PreferencesFolder(const std::string& organisation, const std::string& app) const override;
  bool SaveScreenshot(const std::string& path) const override;

 private:
  HeadlessOptions options_;
};

}  // namespace engine
