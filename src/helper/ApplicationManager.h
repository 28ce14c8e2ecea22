#pragma once

namespace Tavo::Helper {
// One flag, set once the application has begun to quit, that the singleton base and the pools
// consult so that nothing is created or returned during the tear-down.

class ApplicationManager {
 public:
  ApplicationManager() = delete;
  static bool IsQuit() { return isQuit; }

 private:
  friend struct ApplicationManagerStartUp;
  static void Quit();
  static inline bool isQuit = false;
};

}  // namespace Tavo::Helper
