#pragma once
// What the app knows of its platform and life: quitting, pause and resume, frame rate.
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace engine {

class Backend;
class Runtime;

// How Application::Run paces the frames.
struct RunOptions {
  // Frames to run; negative: until the app is closed or quits.
  long frames = -1;
  // With a frame count every frame lasts this long (scripted, repeatable runs); without one the
  // backend's clock measures each frame.
  double fixedFrameTime = 1.0 / 60.0;
};

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, WindowsPlayer = 2, OSXPlayer = 1, IPhonePlayer = 8 };

class Application {
 public:
  // The frame loop of the app, the same on every backend: events, one frame of the runtime,
  // present; until the app is closed, quits or has run its frames. Quit then reaches every
  // behaviour, once. False when the frames go on after this returns (a browser's page): the
  // runtime and the backend must then stay as they are.
  static bool Run(Runtime& runtime, Backend& backend, const RunOptions& options);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);  // tests pretend to be a phone
  static bool isMobilePlatform();
  static bool isEditor() { return false; }
  static bool isPlaying();

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Asks the app to quit at the end of the frame; raises `quitting` then.
  static void Quit();
  static bool IsQuitRequested();
  static bool isQuitting();
  static Event<>& quitting();
  // Raised once, when the app first runs a runtime (the place for start-up hooks).
  static Event<>& started();

  static bool isFocused();
  static bool isPaused();
  // The app reports its window's focus and minimised state; behaviours hear OnApplicationPause.
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  // Raised after the behaviours heard OnApplicationPause / OnApplicationFocus.
  static Event<bool>& paused();
  static Event<bool>& focusChanged();

  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static const char* version() { return "0.1.0"; }
};

class QualitySettings {
 public:
  static int vSyncCount();
  static void SetVSyncCount(int count);
};

enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height);   // the window or the headless screen
  static void SetDpi(float dpi);
  // The part of the screen not covered by notches and rounded corners, in pixels.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  static Event<int, int>& resized();
};

}  // namespace engine
