#pragma once

#include <cstdint>

namespace engine {

class RoutineScheduler;

// Handle to a started routine. It does not own the routine: the scheduler does, and the handle
// only names a slot and the generation that slot had when the routine started, so a handle kept
// after its routine ended reads as done instead of pointing at whatever reuses the slot.
// A handle must not outlive the scheduler that issued it.
class Coroutine {
 public:
  Coroutine() = default;

  // True once the routine has ended or been stopped; an empty handle is done.
  bool IsDone() const;

  // Non-empty: issued by a scheduler (even if that routine has ended since).
  explicit operator bool() const noexcept { return scheduler_ != nullptr; }

  friend bool operator==(const Coroutine&, const Coroutine&) = default;

 private:
  friend class RoutineScheduler;

  Coroutine(RoutineScheduler* scheduler, std::uint32_t index, std::uint32_t generation) noexcept
      : scheduler_(scheduler), index_(index), generation_(generation) {}

  RoutineScheduler* scheduler_ = nullptr;  // not owned
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
