#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Min-heap order for the timer queues: earliest due first, ties in the order they were queued.
constexpr auto kLater = [](const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.order > b.order);
};

// Queues shrink only when most of what they hold is stale, so a stop stays O(1) and a queue never
// grows without bound while routines are started and stopped on a wait that rarely wakes.
constexpr std::size_t kCompactFloor = 64;

// Clears a pass flag even if a pass is left by an exception (out of memory).
class PassFlag {
 public:
  explicit PassFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~PassFlag() { flag_ = false; }
  PassFlag(const PassFlag&) = delete;
  PassFlag& operator=(const PassFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
  // Destructors of locals may call back in; every public entry is a no-op from here on.
  shuttingDown_ = true;
  for (Entry& e : slots_) {
    if (e.frame) graveyard_.push_back(std::exchange(e.frame, nullptr));
    if (e.onEnd) deadCallbacks_.push_back(std::move(e.onEnd));
  }
  Flush();
}

Coroutine RoutineScheduler::Start(HostId host, Routine routine, Callback<void()> onEnd) {
  if (!routine || shuttingDown_) return {};
  const std::uint32_t index = Allocate(host, routine);
  const std::uint32_t generation = slots_[index].generation;
  slots_[index].onEnd = std::move(onEnd);
  RunStep(index);
  return Coroutine(this, index, generation);
}

void RoutineScheduler::Stop(Coroutine handle) {
  if (shuttingDown_ || handle.scheduler_ != this || !IsLive(handle.index_, handle.generation_)) return;
  StopEntry(handle.index_);
  if (activeSteps_ == 0) Flush();
}

void RoutineScheduler::StopAll(HostId host) {
  if (shuttingDown_) return;
  // The host's list holds only live routines and each stop takes one out (the map entry goes with
  // the last), so look the host up afresh every time.
  for (auto it = hosts_.find(host); it != hosts_.end(); it = hosts_.find(host)) StopEntry(it->second.head);
  if (activeSteps_ == 0) Flush();
}

void RoutineScheduler::StopEverything() {
  if (shuttingDown_) return;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].state == State::Live) StopEntry(i);
  }
  // Nothing is waiting any more; what the pending queues hold is stale. A snapshot being run by the
  // current pass is left alone: its tickets fail their check.
  frameQueue_.clear();
  physicsQueue_.clear();
  gameTimers_.clear();
  realTimers_.clear();
  if (activeSteps_ == 0) Flush();
}

void RoutineScheduler::ResumePhysicsStep() {
  if (shuttingDown_ || inPhysicsPass_) return;
  PassFlag pass(inPhysicsPass_);
  physicsSnapshot_.clear();
  physicsSnapshot_.swap(physicsQueue_);
  RunSnapshot(physicsSnapshot_, true);
  physicsSnapshot_.clear();
}

void RoutineScheduler::ResumeFrame() {
  if (shuttingDown_ || inFramePass_) return;
  PassFlag pass(inFramePass_);
  CompactQueues();
  frameSnapshot_.clear();
  frameSnapshot_.swap(frameQueue_);
  // Due timers join the snapshot before anything runs, so a timer set during this pass waits for
  // a later one even when its due time has already come.
  const auto takeDue = [this](std::vector<Timer>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now) {
      std::pop_heap(heap.begin(), heap.end(), kLater);
      frameSnapshot_.push_back({heap.back().index, heap.back().generation});
      heap.pop_back();
    }
  };
  takeDue(gameTimers_, clock_.GameTime());
  takeDue(realTimers_, clock_.RealTime());
  RunSnapshot(frameSnapshot_, false);
  frameSnapshot_.clear();
}

std::size_t RoutineScheduler::Count(HostId host) const {
  const auto it = hosts_.find(host);
  return it == hosts_.end() ? 0 : it->second.count;
}

void RoutineScheduler::SetErrorHandler(std::function<void(const std::string&)> handler) {
  errorHandler_ = std::move(handler);
}

bool RoutineScheduler::IsLive(std::uint32_t index, std::uint32_t generation) const {
  return index < slots_.size() && slots_[index].generation == generation && slots_[index].state == State::Live;
}

std::uint32_t RoutineScheduler::Allocate(HostId host, Routine& routine) {
  // Everything that can throw comes before the frame changes hands, so a failed start leaves the
  // frame with the Routine, which destroys it.
  auto hostIt = hosts_.find(host);
  bool inserted = false;
  if (hostIt == hosts_.end()) {
    if (spareHosts_.empty()) {
      hostIt = hosts_.try_emplace(host).first;
    } else {
      // A host's entry goes when its last routine ends; the next host takes the node.
      auto node = std::move(spareHosts_.back());
      spareHosts_.pop_back();
      node.key() = host;
      node.mapped() = HostList{};
      hostIt = hosts_.insert(std::move(node)).position;
    }
    inserted = true;
  }
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    try {
      slots_.emplace_back();
    } catch (...) {
      if (inserted) hosts_.erase(hostIt);
      throw;
    }
    index = static_cast<std::uint32_t>(slots_.size() - 1);
  }

  Entry& e = slots_[index];
  e.frame = routine.Release();
  e.frame.promise().scheduler = this;
  e.frame.promise().index = index;
  e.host = host;
  e.state = State::Live;
  e.wait = WaitKind::None;
  e.running = false;
  e.awaited = e.waiterPrev = e.waiterNext = e.firstWaiter = e.lastWaiter = kNone;

  HostList& list = hostIt->second;
  e.hostPrev = kNone;
  e.hostNext = list.head;
  if (list.head != kNone) slots_[list.head].hostPrev = index;
  list.head = index;
  ++list.count;
  ++liveCount_;
  return index;
}

RoutineScheduler::Outcome RoutineScheduler::RunStep(std::uint32_t index) {
  Frame frame = slots_[index].frame;
  slots_[index].running = true;
  ++activeSteps_;
  frame.resume();
  --activeSteps_;

  // The step may have started routines (slots_ may have grown): look the entry up again.
  Entry& e = slots_[index];
  e.running = false;
  Outcome outcome = Outcome::Waiting;
  if (frame.promise().error) {
    const std::exception_ptr error = std::exchange(frame.promise().error, nullptr);
    if (e.state == State::Live) {
      StopEntry(index);
    } else {
      Bury(index);
    }
    Report(error);
    outcome = Outcome::Ended;
  } else if (frame.done()) {
    if (e.state == State::Live) {
      Complete(index);
      outcome = Outcome::Completed;
    } else {
      Bury(index);
      outcome = Outcome::Ended;
    }
  } else if (e.state != State::Live) {
    // Stopped while it ran; it has now reached a wait and goes no further.
    Bury(index);
    outcome = Outcome::Ended;
  }
  if (activeSteps_ == 0) Flush();
  return outcome;
}

void RoutineScheduler::Complete(std::uint32_t index) {
  Entry& e = slots_[index];
  e.state = State::Done;
  LeaveLive(index);
  graveyard_.push_back(std::exchange(e.frame, nullptr));
  if (e.onEnd) {
    // Taken out first: the callback may start routines (slots_ may grow) or stop others.
    Callback<void()> onEnd = std::move(e.onEnd);
    ++activeSteps_;
    try {
      onEnd();
    } catch (...) {
      Report(std::current_exception());
    }
    --activeSteps_;
  }
  // The slot stays Done (not free) while its waiters run, so nothing new can queue on it and its
  // handle already reads as done. A waiter may stop other waiters: take the head every time.
  for (std::uint32_t waiter = slots_[index].firstWaiter; waiter != kNone; waiter = slots_[index].firstWaiter) {
    UnlinkWaiter(waiter);
    RunStep(waiter);
  }
  FreeSlot(index);
}

void RoutineScheduler::StopEntry(std::uint32_t root) {
  // Runs no code of the game, so the walk over waiters cannot be disturbed.
  stopStack_.push_back(root);
  while (!stopStack_.empty()) {
    const std::uint32_t index = stopStack_.back();
    stopStack_.pop_back();
    Entry& e = slots_[index];
    if (e.state != State::Live) continue;
    e.state = State::Stopped;
    LeaveLive(index);
    LeaveWait(index);
    while (e.firstWaiter != kNone) {
      const std::uint32_t waiter = e.firstWaiter;
      UnlinkWaiter(waiter);
      stopStack_.push_back(waiter);
    }
    if (!e.running) Bury(index);
  }
}

void RoutineScheduler::LeaveLive(std::uint32_t index) {
  Entry& e = slots_[index];
  const auto hostIt = hosts_.find(e.host);
  HostList& list = hostIt->second;
  if (e.hostPrev != kNone) {
    slots_[e.hostPrev].hostNext = e.hostNext;
  } else {
    list.head = e.hostNext;
  }
  if (e.hostNext != kNone) slots_[e.hostNext].hostPrev = e.hostPrev;
  e.hostPrev = e.hostNext = kNone;
  --liveCount_;
  if (--list.count == 0) spareHosts_.push_back(hosts_.extract(hostIt));
}

void RoutineScheduler::LeaveWait(std::uint32_t index) {
  switch (slots_[index].wait) {
    case WaitKind::Physics:
      --physicsWaiting_;
      break;
    case WaitKind::GameTime:
      --gameTimersWaiting_;
      break;
    case WaitKind::RealTime:
      --realTimersWaiting_;
      break;
    case WaitKind::Routine:
      UnlinkWaiter(index);
      break;
    case WaitKind::None:
    case WaitKind::Frame:
      break;
  }
  slots_[index].wait = WaitKind::None;
}

void RoutineScheduler::LinkWaiter(std::uint32_t target, std::uint32_t waiter) {
  Entry& t = slots_[target];
  Entry& w = slots_[waiter];
  w.awaited = target;
  w.wait = WaitKind::Routine;
  w.waiterNext = kNone;
  w.waiterPrev = t.lastWaiter;
  if (t.lastWaiter != kNone) {
    slots_[t.lastWaiter].waiterNext = waiter;
  } else {
    t.firstWaiter = waiter;
  }
  t.lastWaiter = waiter;
}

void RoutineScheduler::UnlinkWaiter(std::uint32_t waiter) {
  Entry& w = slots_[waiter];
  Entry& t = slots_[w.awaited];
  if (w.waiterPrev != kNone) {
    slots_[w.waiterPrev].waiterNext = w.waiterNext;
  } else {
    t.firstWaiter = w.waiterNext;
  }
  if (w.waiterNext != kNone) {
    slots_[w.waiterNext].waiterPrev = w.waiterPrev;
  } else {
    t.lastWaiter = w.waiterPrev;
  }
  w.awaited = w.waiterPrev = w.waiterNext = kNone;
  w.wait = WaitKind::None;
}

void RoutineScheduler::Bury(std::uint32_t index) {
  Entry& e = slots_[index];
  if (e.frame) graveyard_.push_back(std::exchange(e.frame, nullptr));
  // What the completion holds may run code of the game when destroyed: later, with the frames.
  if (e.onEnd) deadCallbacks_.push_back(std::move(e.onEnd));
  FreeSlot(index);
}

void RoutineScheduler::FreeSlot(std::uint32_t index) {
  Entry& e = slots_[index];
  ++e.generation;
  e.state = State::Free;
  e.wait = WaitKind::None;
  e.running = false;
  e.frame = nullptr;
  freeSlots_.push_back(index);
}

void RoutineScheduler::Flush() {
  // Destroying a frame runs the body's destructors, which may stop or start routines and so add
  // to the graveyard while it is being emptied.
  while (!graveyard_.empty() || !deadCallbacks_.empty()) {
    while (!graveyard_.empty()) {
      Frame frame = graveyard_.back();
      graveyard_.pop_back();
      frame.destroy();
    }
    while (!deadCallbacks_.empty()) {
      Callback<void()> dead = std::move(deadCallbacks_.back());
      deadCallbacks_.pop_back();
    }
  }
}

void RoutineScheduler::Report(const std::exception_ptr& error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    message = ex.what();
  } catch (...) {
    message = "unknown exception";
  }
  // A copy, so that a handler may replace itself.
  const auto handler = errorHandler_;
  if (handler) {
    try {
      handler(message);
      return;
    } catch (...) {
      // A failing handler must not break the pass; fall back to stderr.
    }
  }
  std::fprintf(stderr, "routine failed: %s\n", message.c_str());
}

void RoutineScheduler::CompactQueues() {
  const auto stale = [this](std::uint32_t index, std::uint32_t generation, WaitKind kind) {
    const Entry& e = slots_[index];
    return e.generation != generation || e.state != State::Live || e.wait != kind;
  };
  if (!inPhysicsPass_ && physicsQueue_.size() > kCompactFloor && physicsQueue_.size() > 2 * physicsWaiting_) {
    std::erase_if(physicsQueue_, [&](const Ticket& t) { return stale(t.index, t.generation, WaitKind::Physics); });
  }
  const auto compactTimers = [&](std::vector<Timer>& heap, std::size_t waiting, WaitKind kind) {
    if (heap.size() <= kCompactFloor || heap.size() <= 2 * waiting) return;
    std::erase_if(heap, [&](const Timer& t) { return stale(t.index, t.generation, kind); });
    std::make_heap(heap.begin(), heap.end(), kLater);
  };
  compactTimers(gameTimers_, gameTimersWaiting_, WaitKind::GameTime);
  compactTimers(realTimers_, realTimersWaiting_, WaitKind::RealTime);
}

void RoutineScheduler::RunSnapshot(const std::vector<Ticket>& snapshot, bool physics) {
  // Indexed, not iterated: the snapshot itself never changes during the pass, but be plain about it.
  for (std::size_t k = 0; k < snapshot.size(); ++k) {
    const Ticket ticket = snapshot[k];
    const Entry& e = slots_[ticket.index];
    if (e.generation != ticket.generation || e.state != State::Live) continue;
    const bool due = physics ? e.wait == WaitKind::Physics
                             : (e.wait == WaitKind::Frame || e.wait == WaitKind::GameTime ||
                                e.wait == WaitKind::RealTime);
    if (!due) continue;
    LeaveWait(ticket.index);
    RunStep(ticket.index);
  }
}

void RoutineScheduler::Park(std::uint32_t index, WaitKind kind, float seconds) {
  Entry& e = slots_[index];
  if (e.state != State::Live) return;  // stopped during this step: it ends at this wait
  const std::uint32_t generation = e.generation;
  if ((kind == WaitKind::GameTime || kind == WaitKind::RealTime) && !(seconds > 0.0f)) kind = WaitKind::Frame;
  switch (kind) {
    case WaitKind::Frame:
      frameQueue_.push_back({index, generation});
      break;
    case WaitKind::Physics:
      physicsQueue_.push_back({index, generation});
      ++physicsWaiting_;
      break;
    case WaitKind::GameTime:
    case WaitKind::RealTime: {
      const bool game = kind == WaitKind::GameTime;
      std::vector<Timer>& heap = game ? gameTimers_ : realTimers_;
      const double now = game ? clock_.GameTime() : clock_.RealTime();
      heap.push_back({now + static_cast<double>(seconds), timerOrder_++, index, generation});
      std::push_heap(heap.begin(), heap.end(), kLater);
      ++(game ? gameTimersWaiting_ : realTimersWaiting_);
      break;
    }
    case WaitKind::None:
    case WaitKind::Routine:
      return;
  }
  slots_[index].wait = kind;
}

bool RoutineScheduler::HandleReady(std::uint32_t index, Coroutine target) const {
  if (target.scheduler_ != nullptr && target.scheduler_ != this) {
    throw std::logic_error("a routine can only wait for a routine of its own scheduler");
  }
  if (target.scheduler_ != nullptr && target.index_ == index && IsLive(target.index_, target.generation_)) {
    throw std::logic_error("a routine cannot wait for itself");
  }
  // A body stopped during this step must suspend here even if the target is done: it goes no
  // further than its next wait.
  return slots_[index].state == State::Live && target.IsDone();
}

void RoutineScheduler::AwaitHandle(std::uint32_t index, Coroutine target) {
  if (slots_[index].state != State::Live || target.IsDone()) return;
  LinkWaiter(target.index_, index);
}

bool RoutineScheduler::AwaitNested(std::uint32_t index, Routine child) {
  // A stopped parent starts nothing; the child's frame dies with `child`.
  if (slots_[index].state != State::Live) return true;
  if (!child) return false;  // an empty body has nothing to wait for
  const std::uint32_t nested = Allocate(slots_[index].host, child);
  const Outcome outcome = RunStep(nested);
  if (slots_[index].state != State::Live) return true;  // stopped during the child's first step
  switch (outcome) {
    case Outcome::Completed:
      return false;  // ended in its first step: go on without suspending
    case Outcome::Ended:
      StopEntry(index);  // stopped or failed: the parent is never resumed
      return true;
    case Outcome::Waiting:
      LinkWaiter(nested, index);
      return true;
  }
  return true;
}

}  // namespace engine
