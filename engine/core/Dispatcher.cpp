/*
 * Collects functions in one queue behind a mutex and runs them in posting order, logging a
 * std::exception from one so that the rest still run.
 */
#include "engine/core/Dispatcher.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};
Queue& TheQueue() {
  static Queue q;
  return q;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  auto& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.work.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // Swapping the queue out lets the work run without the lock, so an item can itself call Post
    // without deadlocking.
    batch.swap(q.work);
  }
  for (auto& w : batch) {
    try {
      w();
    } catch (const std::exception& e) {
      Log::Error(std::string("posted work failed: ") + e.what());
    }
  }
}

std::size_t MainThreadDispatcher::Pending() {
  auto& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.work.size();
}

}  // namespace engine
