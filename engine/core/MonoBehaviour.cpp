#include "engine/core/MonoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Index 5 with generation 2 gives 0x500000002. A later object in the same slot has another
// generation, so it does not inherit old routines.
RoutineScheduler::HostId HostOf(const Object& o) {
  return (static_cast<std::uint64_t>(o.handle().index) << 32) | o.handle().generation;
}
}  // namespace

MonoBehaviour::~MonoBehaviour() {
  if (auto* rt = Runtime::CurrentOrNull()) rt->routines().StopAll(HostOf(*this));
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine, Callback<void()> onEnd) {
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return {};
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + gameObject().name() + "' is inactive!");
    return {};
  }
  return rt->routines().Start(HostOf(*this), std::move(routine), std::move(onEnd));
}

void MonoBehaviour::StopCoroutine(Coroutine handle) {
  if (auto* rt = Runtime::CurrentOrNull()) rt->routines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
  if (auto* rt = Runtime::CurrentOrNull()) rt->routines().StopAll(HostOf(*this));
}

std::size_t MonoBehaviour::RunningCoroutineCount() const {
  auto* rt = Runtime::CurrentOrNull();
  return rt ? rt->routines().Count(HostOf(*this)) : 0;
}

}  // namespace engine
