#include "engine/core/Application.h"

#include <memory>

#include "engine/core/Backend.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct AppState {
#ifdef __ANDROID__
  RuntimePlatform platform = RuntimePlatform::Android;
#else
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
#endif
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool quitRequested = false;
  bool quitting = false;
  bool focused = true;
  bool paused = false;
  std::string persistentDataPath = ".";
  Event<> quitting_event;
  Event<> started_event;
  Event<bool> paused_event;
  Event<bool> focus_event;
  int width = 1080, height = 1920;
  float dpi = 160.0f;
  bool safeAreaSet = false;
  Rect safeArea;
  int sleepTimeout = static_cast<int>(SleepTimeout::SystemSetting);
  Event<int, int> resized;
};
// Built on first use, so static initializers in other files can call in here too.
AppState& S() {
  static AppState s;
  return s;
}
}  // namespace

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }
bool Application::isMobilePlatform() {
  return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isPlaying() { return Runtime::CurrentOrNull() != nullptr; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

bool Application::Run(Runtime& runtime, Backend& backend, const RunOptions& options) {
  // With a frame count every frame lasts the fixed time (scripted, repeatable runs); without
  // one the backend's clock measures each frame. The count and the clock live on the heap: in a
  // browser the loop outlives this call.
  struct Loop {
    long frame = 0;
    double last = 0;
  };
  auto loop = std::make_shared<Loop>();
  loop->last = backend.Seconds();
  return backend.RunFrames([&runtime, &backend, options, loop] {
    const bool fixed = options.frames >= 0;
    if ((fixed && loop->frame >= options.frames) || isQuitting() || !backend.PumpEvents()) {
      if (!isQuitting()) runtime.BroadcastApplicationQuit();
      return false;
    }
    const double now = backend.Seconds();
    runtime.Frame(fixed ? options.fixedFrameTime : now - loop->last);
    loop->last = now;
    backend.Present();
    ++loop->frame;
    return true;
  });
}

void Application::Quit() { S().quitRequested = true; }
bool Application::IsQuitRequested() { return S().quitRequested; }
bool Application::isQuitting() { return S().quitting; }
Event<>& Application::quitting() { return S().quitting_event; }
Event<>& Application::started() { return S().started_event; }

bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }

// Setting the current value again notifies nobody. On a change the runtime hears of it first, then
// the event's subscribers.
void Application::SetPaused(bool paused) {
  if (S().paused == paused) return;
  S().paused = paused;
  if (auto* rt = Runtime::CurrentOrNull()) rt->BroadcastApplicationPause(paused);
  S().paused_event.Invoke(paused);
}

void Application::SetFocused(bool focused) {
  if (S().focused == focused) return;
  S().focused = focused;
  if (auto* rt = Runtime::CurrentOrNull()) rt->BroadcastApplicationFocus(focused);
  S().focus_event.Invoke(focused);
}

Event<bool>& Application::paused() { return S().paused_event; }
Event<bool>& Application::focusChanged() { return S().focus_event; }

std::string Application::persistentDataPath() { return S().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }

namespace detail {
// The runtime marks the quit, so the flag and the event come once.
void MarkQuitting() {
  if (S().quitting) return;
  // Set before the event, so a handler that leads back here returns at once instead of raising it
  // again.
  S().quitting = true;
  S().quitting_event.Invoke();
}
// Clears the flags without raising events. Screen size, data path, frame rate settings and event
// subscribers are kept.
void ResetApplicationState() {
  auto& s = S();
  s.quitRequested = false;
  s.quitting = false;
  s.paused = false;
  s.focused = true;
}
}  // namespace detail

int QualitySettings::vSyncCount() { return S().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { S().vSyncCount = count; }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
// Both sides are stored before the event, so no handler sees a new width with an old height.
void Screen::SetSize(int width, int height) {
  if (S().width == width && S().height == height) return;
  S().width = width;
  S().height = height;
  S().resized.Invoke(width, height);
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
// Until an area is set, this is the whole screen and follows its size: (0, 0, 1080, 1920) with the
// defaults. Once set, the area stays as given through later resizes.
Rect Screen::safeArea() {
  if (S().safeAreaSet) return S().safeArea;
  return Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}
void Screen::SetSafeArea(const Rect& area) {
  S().safeArea = area;
  S().safeAreaSet = true;
}
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }
Event<int, int>& Screen::resized() { return S().resized; }

}  // namespace engine
