#pragma once
// The handle of one timed routine of the helper library. Every routine runs on the persistent
// host (HelperObj), so it outlives the component that started it: owners keep the handle and
// stop it themselves. A handle is one routine of the engine's scheduler, whose completion calls
// `doLast`; the flags are the helper's own. Shared by the caller and by the body (which holds it
// for its pause points), hence always used through std::shared_ptr.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/BlockPool.h"
#include "engine/routine/Callback.h"
#include "engine/routine/Routine.h"

namespace Tavo::Helper {

class HelperObj;

class CoroutineRun : public std::enable_shared_from_this<CoroutineRun> {
 public:
  using Action = engine::Callback<void()>;

  CoroutineRun() = default;
  CoroutineRun(const CoroutineRun&) = delete;
  CoroutineRun& operator=(const CoroutineRun&) = delete;

  // A new handle, from the engine's block pool: the routines started in play (pop-ups, the
  // pool's one-frame waits) make and drop many handles a second.
  static std::shared_ptr<CoroutineRun> Make() {
    return std::allocate_shared<CoroutineRun>(engine::PoolAllocator<CoroutineRun>{});
  }

  bool IsDone() const { return isDone; }
  bool IsAbort() const { return isAbort; }
  bool IsPause() const { return isPause; }

  // Starts `act` on the host: its first step runs inside this call. An empty body starts
  // nothing and leaves the handle not done; so does a missing host (the application quitting).
  std::shared_ptr<CoroutineRun> Initialize(engine::Routine act, Action doLast = nullptr);
  // Ends the body at once; the completion callback is not called.
  void StopCoroutine();
  // Ends the routine at the next frame's routine pass, which then calls the completion callback.
  void Abort();
  void Pause() { isPause = true; }
  void UnPause() { isPause = false; }

 private:
  static engine::Routine IE_AbortCheck(std::shared_ptr<CoroutineRun> self);
  void Finish();

  bool isDone = true;
  bool isAbort = false;
  bool isPause = false;
  bool stopRequested = false;
  bool abortWatched = false;
  Action doLast;
  engine::Coroutine bodyHandle;
  // The host the routine was started on; a stop never goes to a host made later.
  engine::Ref<HelperObj> host;
};

using CoroutineRunPtr = std::shared_ptr<CoroutineRun>;

}  // namespace Tavo::Helper
