#pragma once
// A platform under the app: what the frame loop needs of it. One backend runs at a time:
// platform/sdl (a desktop window, or SDL's offscreen one), platform/headless (no window, no GL)
// on the phone the same SDL one, and platform/web (the page's canvas in a browser).
#include <functional>
#include <string>

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;
  // Sets the platform up: the window and its context or the fixed screen, and the platform's
  // log sink. False, with a log line, when it cannot.
  virtual bool Start() = 0;
  // Feeds pending events into Input, Screen and Application; false once the app was closed.
  virtual bool PumpEvents() = 0;
  // Shows the frame the render step drew, paced to the display.
  virtual void Present() = 0;
  // Seconds on the platform's monotonic clock.
  virtual double Seconds() const = 0;
  // The folder for files that outlive a run (the store), ending in '/' and created when
  // missing; empty when there is none. Usable before Start.
  virtual std::string PreferencesFolder(const std::string& organisation, const std::string& app) const = 0;
  // Writes the last frame drawn as a PNG; false, with a log line, when there is none.
  virtual bool SaveScreenshot(const std::string& path) const = 0;
  // Calls frame() until it returns false; true once it has. A browser owns the loop: there this
  // returns false at once and frame() is called at each display refresh after the caller (and
  // main) returned, so frame() and what it uses must outlive them.
  virtual bool RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
    return true;
  }
};

}  // namespace engine
