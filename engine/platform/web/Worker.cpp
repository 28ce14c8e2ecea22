#include "engine/services/Worker.h"

#include <deque>

#include "engine/core/Dispatcher.h"

namespace engine {

// One job per frame, in order, from the main-thread dispatcher. A job still queued when the
// worker goes is dropped: the queue it would come from is gone.
struct Worker::Impl {
  std::deque<std::function<void()>> jobs;
  bool scheduled = false;

  static void Schedule(const std::shared_ptr<Impl>& impl) {
    if (impl->scheduled || impl->jobs.empty()) return;
    impl->scheduled = true;
    MainThreadDispatcher::Post([weak = std::weak_ptr<Impl>(impl)] {
      auto self = weak.lock();
      if (!self) return;
      self->scheduled = false;
      auto job = std::move(self->jobs.front());
      self->jobs.pop_front();
      RunJob(job);
      Schedule(self);
    });
  }
};

Worker::Worker() : impl_(std::make_shared<Impl>()) {}
Worker::~Worker() = default;

void Worker::Post(std::function<void()> job) {
  impl_->jobs.push_back(std::move(job));
  Impl::Schedule(impl_);
}

void Worker::Wait() {
  while (!impl_->jobs.empty()) {
    auto job = std::move(impl_->jobs.front());
    impl_->jobs.pop_front();
    RunJob(job);
  }
}

}  // namespace engine
