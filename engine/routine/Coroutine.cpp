/*
 * Tells whether a handle's routine has ended by asking its scheduler.
 */
#include "engine/routine/Coroutine.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool Coroutine::IsDone() const { return scheduler_ == nullptr || !scheduler_->IsLive(index_, generation_); }

}  // namespace engine
