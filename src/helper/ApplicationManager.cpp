#include "helper/ApplicationManager.h"

#include "engine/core/Application.h"

namespace Tavo::Helper {

void ApplicationManager::Quit() { isQuit = true; }

// Runs once when the program loads. Each engine runtime is a run of the application of its
// own (the test suites start many in one process), so a new run starts with the flag clear.
struct ApplicationManagerStartUp {
  ApplicationManagerStartUp() {
    engine::Application::quitting().Subscribe([] { ApplicationManager::Quit(); });
    engine::Application::started().Subscribe([] { ApplicationManager::isQuit = false; });
  }
};

namespace {
const ApplicationManagerStartUp startUp;
}  // namespace

}  // namespace Tavo::Helper
