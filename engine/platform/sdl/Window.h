#pragma once
// The desktop backend's window: an SDL window with a GL ES 3.0 context, its events fed to the
// engine, and frames shown at the display's refresh rate. Headless runs never open one. The app
// does not drive it itself: SdlBackend holds it and Application::Run runs the frames; tests
// that draw open one directly.
//
//   auto window = engine::Window::Open({540, 960, "My game", true});
//   if (!window) return 1;                       // the reason is in the log
//   while (window->PumpEvents()) { runtime.Frame(1.0 / 60); window->Present(); }
//   window->SaveScreenshot("shot.png");          // the last frame drawn (keepLastFrame)
// With SDL_VIDEODRIVER=offscreen the same works with no display (Mesa's EGL).
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title;  // the app names its window
  bool resizable = true;
  bool vsync = true;
  // Multisampling of the frame (0 or 1: none; -1: 4 on a GPU, none on a software renderer,
  // where it would cost more than the rest of the frame).
  int msaaSamples = -1;
  // Not shown (tests and screenshots on a desktop).
  bool hidden = false;
  // The last frame stays readable after Present (a screenshot at the end of a run): it is drawn
  // offscreen and copied to the window, one copy of the whole frame more each frame. Otherwise
  // a frame can be read only until it is presented.
  bool keepLastFrame = false;
  // Under the leak checker, keep the GL driver library mapped to the end of the process, so that
  // the driver's own leaks can be suppressed by its name. For the game's runs; the render tests
  // open and close many windows and leave it off.
  bool keepDriverMappedForLeakCheck = false;
  // A browser calls each frame at its display's refresh: Present never waits then (a wait
  // there would only spin the page's one thread).
  bool pacedByHost = false;
};

class Window {
 public:
  // Creates the window and its context, makes them current and hands the renderer its GL
  // device; sets the screen size to the drawable size. Null, with a log line, on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events: pointer, touch and keys into Input (bottom-left pixels, the first
  // touch as the mouse), size changes into Screen, focus and minimising into Application's
  // focus and pause. False once the window is closed or the app asked to quit.
  bool PumpEvents();
  // Shows the frame drawn at the render step; waits for the display (or paces to its refresh
  // rate when there is no vertical sync, as with the offscreen driver).
  void Present();
  // Writes the last drawn frame as a PNG (RGB); false, with a log line, when there is none.
  bool SaveScreenshot(const std::string& path) const;
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish() const;
  // Moves the renderer into a new GL context after the old one was lost (Android may drop it
  // while the app is in the background): the one SDL made current on the way back if it did
  // (SDL 2.26 on Android does), else one made here. Every program, mesh and texture is made
  // again in it, meshes and textures uploaded again on their next draw. Done by PumpEvents when
  // the app comes back and finds its context gone; tests call it directly. False, with a log
  // line, if no context can be made.
  bool RecreateContext();

  // Resizes the window (tests); Screen follows at the next PumpEvents.
  void SetSize(int width, int height);
  int drawableWidth() const;
  int drawableHeight() const;
  int refreshRate() const { return refreshRate_; }
  bool vsync() const { return vsync_; }
  bool closed() const { return closed_; }

  // Seconds on a monotonic clock, for the app's frame times.
  static double Seconds();

 private:
  Window();
  bool MakeDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int refreshRate_ = 60;
  bool vsync_ = false;
  bool pacedByHost_ = false;
  bool closed_ = false;
  double lastPresent_ = 0.0;
};

}  // namespace engine
