#include "engine/core/Log.h"
#include "engine/services/Worker.h"

namespace engine {

// One place for both workers, the thread and the browser's main-loop one.
void Worker::RunJob(const std::function<void()>& job) {
  // An exception leaving a thread ends the process: it is logged, the game goes on, and the
  // job's caller hears nothing more of it (a fetch reports its own failures before that).
  try {
    job();
  } catch (const std::exception& e) {
    Log::Error(std::string("a background job failed: ") + e.what());
  } catch (...) {
    Log::Error("a background job failed");
  }
}

}  // namespace engine
