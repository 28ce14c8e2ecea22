#pragma once
// Runs jobs in order away from the frame; providers do their slow work (files, network) here and
// post the results to the main-thread dispatcher. On the desktop and the phone that is one
// background thread; in a browser, which has no threads here, the jobs run one by one on the
// main loop through the dispatcher (platform/web/Worker.cpp). The destructor finishes the job
// that is running, drops the ones not started and joins.
#include <functional>
#include <memory>

namespace engine {

class Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Post(std::function<void()> job);
  // Blocks until every job posted so far has run (tests).
  void Wait();

 private:
  // Runs one job; what it throws is logged, never let out of the thread.
  static void RunJob(const std::function<void()>& job);
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
