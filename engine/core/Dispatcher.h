#pragma once
// Brings work from other threads (service callbacks, loaders) to the main thread; the runtime
// drains it once per frame, at the start of the frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  static void Post(std::function<void()> work);
  // Runs what was posted before this call; work posted while draining waits for the next frame.
  static void Drain();
  static std::size_t Pending();
};

}  // namespace engine
