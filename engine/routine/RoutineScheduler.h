#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routine/Callback.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {

// Runs routine bodies for hosts it knows only by id (the core maps them to behaviours) and
// resumes them from the two passes the frame loop calls: after each physics step and once per
// frame after Update. Main thread only.
//
// Scheduling rules the game relies on:
//  - Start runs the body up to its first wait before it returns.
//  - A pass resumes only what was waiting when the pass began; a routine that waits again (or
//    starts) during a pass is resumed by a later pass.
//  - Awaiting a routine (a handle or a nested body) resumes the waiter in the very pass in which
//    that routine ends, and at once if it has already ended.
//  - Stopping a routine stops every routine waiting on it, never the one it waits on. A body that
//    is executing when it is stopped keeps its frame until it next suspends, then is destroyed.
class RoutineScheduler {
 public:
  using HostId = std::uint64_t;

  struct Clock {
    virtual ~Clock() = default;
    virtual double GameTime() const = 0;  // scaled seconds; stands still at time scale 0
    virtual double RealTime() const = 0;  // real seconds since start-up
  };

  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step inside this call. An empty routine starts nothing (empty handle).
  // `onEnd` runs when the body ends by itself (never when it is stopped or fails), before the
  // routines waiting on it resume: the same moment as a routine awaiting it would see, without
  // a second routine to do the awaiting.
  Coroutine Start(HostId host, Routine routine, Callback<void()> onEnd = nullptr);
  // Ends that body for good; nothing for an ended, stopped or empty handle.
  void Stop(Coroutine handle);
  void StopAll(HostId host);
  void StopEverything();

  void ResumePhysicsStep();
  void ResumeFrame();

  std::size_t Count() const { return liveCount_; }
  std::size_t Count(HostId host) const;

  // Receives the message of an exception that escaped a body; that routine then ends as if
  // stopped. Without a handler the message goes to stderr.
  void SetErrorHandler(std::function<void(const std::string&)> handler);

 private:
  friend class Coroutine;
  friend struct detail::TimedAwaiter;
  friend struct detail::HandleAwaiter;
  friend struct detail::NestedAwaiter;

  using Frame = std::coroutine_handle<detail::RoutinePromise>;
  using WaitKind = detail::WaitKind;
  static constexpr std::uint32_t kNone = 0xffffffffu;

  enum class State : std::uint8_t { Free, Live, Stopped, Done };
  enum class Outcome : std::uint8_t { Waiting, Completed, Ended };

  struct Entry {
    Frame frame;
    HostId host = 0;
    std::uint32_t generation = 1;
    State state = State::Free;
    WaitKind wait = WaitKind::None;
    bool running = false;  // its frame is on the call stack: never destroy it now
    std::uint32_t hostPrev = kNone, hostNext = kNone;
    std::uint32_t awaited = kNone;  // the routine this one waits on
    std::uint32_t waiterPrev = kNone, waiterNext = kNone;  // among the waiters of `awaited`
    std::uint32_t firstWaiter = kNone, lastWaiter = kNone;
    Callback<void()> onEnd;
  };
  struct Ticket {
    std::uint32_t index;
    std::uint32_t generation;
  };
  struct Timer {
    double due;
    std::uint64_t order;  // keeps equal due times first come, first served
    std::uint32_t index;
    std::uint32_t generation;
  };
  struct HostList {
    std::uint32_t head = kNone;
    std::uint32_t count = 0;
  };

  bool IsLive(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t Allocate(HostId host, Routine& routine);
  Outcome RunStep(std::uint32_t index);
  void Complete(std::uint32_t index);
  void StopEntry(std::uint32_t index);
  void LeaveLive(std::uint32_t index);
  void LeaveWait(std::uint32_t index);
  void LinkWaiter(std::uint32_t target, std::uint32_t waiter);
  void UnlinkWaiter(std::uint32_t waiter);
  void Bury(std::uint32_t index);
  void FreeSlot(std::uint32_t index);
  void Flush();
  void Report(const std::exception_ptr& error);
  void CompactQueues();
  void RunSnapshot(const std::vector<Ticket>& snapshot, bool physics);

  // Called by the awaiters of a body's waits.
  void Park(std::uint32_t index, WaitKind kind, float seconds);
  bool HandleReady(std::uint32_t index, Coroutine target) const;
  void AwaitHandle(std::uint32_t index, Coroutine target);
  bool AwaitNested(std::uint32_t index, Routine child);

  const Clock& clock_;
  std::function<void(const std::string&)> errorHandler_;

  std::vector<Entry> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<HostId, HostList> hosts_;
  std::vector<std::unordered_map<HostId, HostList>::node_type> spareHosts_;  // kept for reuse
  std::size_t liveCount_ = 0;

  // Waiting routines, one queue per kind of wait, so that a pass never looks at a routine that
  // cannot wake in it. Stopped routines leave stale tickets behind; tickets carry the slot's
  // generation and are checked when taken, and queues are compacted when mostly stale.
  std::vector<Ticket> frameQueue_, frameSnapshot_;
  std::vector<Ticket> physicsQueue_, physicsSnapshot_;
  std::vector<Timer> gameTimers_, realTimers_;  // min-heaps on due time
  std::size_t physicsWaiting_ = 0, gameTimersWaiting_ = 0, realTimersWaiting_ = 0;
  std::uint64_t timerOrder_ = 0;

  std::vector<Frame> graveyard_;  // frames to destroy once no body is executing
  std::vector<Callback<void()>> deadCallbacks_;  // the same for the completions of stopped routines
  std::vector<std::uint32_t> stopStack_;
  int activeSteps_ = 0;
  bool inFramePass_ = false;
  bool inPhysicsPass_ = false;
  bool shuttingDown_ = false;
};

}  // namespace engine
