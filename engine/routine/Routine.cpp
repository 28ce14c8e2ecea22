/*
 * Hands the waits of a routine body to its scheduler, naming the body by slot index.
 */
#include "engine/routine/Routine.h"

namespace engine::detail {

void TimedAwaiter::await_suspend(std::coroutine_handle<>) const {
  promise->scheduler->Park(promise->index, kind, seconds);
}

bool HandleAwaiter::await_ready() const { return promise->scheduler->HandleReady(promise->index, target); }

void HandleAwaiter::await_suspend(std::coroutine_handle<>) const {
  promise->scheduler->AwaitHandle(promise->index, target);
}

// A false result resumes the parent at once instead of leaving it suspended.
bool NestedAwaiter::await_suspend(std::coroutine_handle<>) {
  return promise->scheduler->AwaitNested(promise->index, std::move(child));
}

}  // namespace engine::detail
