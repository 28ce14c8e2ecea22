#include "engine/services/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct Worker::Impl {
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !jobs.empty(); });
      if (stop) return;
      auto job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      lock.unlock();
      RunJob(job);
      lock.lock();
      busy = false;
      if (jobs.empty()) idle.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> jobs;
  bool stop = false;
  bool busy = false;
  std::thread thread;  // last: started once the rest is there
};

Worker::Worker() : impl_(std::make_shared<Impl>()) {
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

Worker::~Worker() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
    impl_->jobs.clear();
  }
  impl_->wake.notify_all();
  impl_->thread.join();
}

void Worker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->jobs.push_back(std::move(job));
  }
  impl_->wake.notify_one();
}

void Worker::Wait() {
  std::unique_lock lock(impl_->mutex);
  impl_->idle.wait(lock, [this] { return impl_->jobs.empty() && !impl_->busy; });
}

}  // namespace engine
