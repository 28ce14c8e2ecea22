#pragma once

// Timed routines on C++20 coroutines: the body type, the waits a body may co_await, and (through
// RoutineScheduler.h, included at the end) the scheduler that runs them. Include this header.
//
//   engine::Routine Blink(engine::Ref<Light> light, int times) {
//     for (int i = 0; i < times; ++i) {
//       co_await engine::WaitForSeconds{0.5f};
//       ...
//     }
//   }
//
// Bodies take every argument by value: a body outlives the call that created it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/BlockPool.h"
#include "engine/routine/Coroutine.h"

namespace engine {

// Resume in the next frame's routine pass (never the pass that is running).
struct NextFrame {};
// Resume after the next physics step.
struct NextPhysicsStep {};
// Game time: stands still while the time scale is 0. Zero or less resumes in the next frame pass.
struct WaitForSeconds {
  float seconds;
};
// Real time: goes on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
};

class Routine;
class RoutineScheduler;

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, Physics, GameTime, RealTime, Routine };

struct RoutinePromise;

// The waits of a body are only the ones listed above (the promise's await_transform admits no
// other awaitable), so every suspension of a body is one the scheduler knows how to resume.
struct TimedAwaiter {
  RoutinePromise* promise;
  WaitKind kind;
  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

struct HandleAwaiter {
  RoutinePromise* promise;
  Coroutine target;

  bool await_ready() const;  // throws for a wait that could never end (itself, another scheduler)
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

struct NestedAwaiter;

}  // namespace detail

// The return type of routine bodies. Lazy at the language level: nothing of the body runs until
// RoutineScheduler::Start (or a co_await inside a running body) takes it over and runs its first
// step at once. A Routine that is never started destroys its frame.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() noexcept = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Holds a body that has not been started yet.
  explicit operator bool() const noexcept { return static_cast<bool>(frame_); }

 private:
  friend struct detail::RoutinePromise;
  friend class RoutineScheduler;

  explicit Routine(std::coroutine_handle<detail::RoutinePromise> frame) noexcept : frame_(frame) {}
  std::coroutine_handle<detail::RoutinePromise> Release() noexcept { return std::exchange(frame_, nullptr); }

  std::coroutine_handle<detail::RoutinePromise> frame_;
};

namespace detail {

struct NestedAwaiter {
  RoutinePromise* promise;
  Routine child;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

struct RoutinePromise {
  RoutineScheduler* scheduler = nullptr;  // not owned; set when the routine starts
  std::uint32_t index = 0;                // slot in the scheduler
  std::exception_ptr error;               // picked up by the scheduler when the step returns

  // Frames come from the block pool: a routine started in play (a pop-up's rise, a wait of one
  // frame) allocates nothing once a frame of its size has been used and freed.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

  Routine get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
  }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  TimedAwaiter await_transform(NextFrame) noexcept { return {this, WaitKind::Frame, 0.0f}; }
  TimedAwaiter await_transform(NextPhysicsStep) noexcept { return {this, WaitKind::Physics, 0.0f}; }
  TimedAwaiter await_transform(WaitForSeconds w) noexcept { return {this, WaitKind::GameTime, w.seconds}; }
  TimedAwaiter await_transform(WaitForSecondsRealtime w) noexcept {
    return {this, WaitKind::RealTime, w.seconds};
  }
  HandleAwaiter await_transform(Coroutine handle) noexcept { return {this, handle}; }
  NestedAwaiter await_transform(Routine&& child) noexcept { return {this, std::move(child)}; }
};

}  // namespace detail

inline Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (frame_) frame_.destroy();
    frame_ = std::exchange(other.frame_, nullptr);
  }
  return *this;
}

inline Routine::~Routine() {
  if (frame_) frame_.destroy();
}

}  // namespace engine

#include "engine/routine/RoutineScheduler.h"
