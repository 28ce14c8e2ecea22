#pragma once
// The handle of one timed routine of the helper library. Every routine runs on the persistent
// host (HelperObj), so it outlives the component that started it: owners keep the handle and
// stop it themselves. Shared by the caller and by the handle's own routines (which hold it by
// value), hence always used through std::shared_ptr.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/BlockPool.h"
#include "engine/routine/Routine.h"

namespace Tavo::Helper {

class HelperObj;

class CoroutineRun : public std::enable_shared_from_this<CoroutineRun> {
 public:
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
  std::shared_ptr<CoroutineRun> Initialize(engine::Routine act, std::function<void()> doLast = nullptr);
  // Ends the body at once; the completion callback is not called.
  void StopCoroutine();
  // Ends the routine at the watcher's next step, which then calls the completion callback.
  void Abort() { isAbort = true; }
  void Pause() { isPause = true; }
  void UnPause() { isPause = false; }

 private:
  static engine::Routine IE_Run(std::shared_ptr<CoroutineRun> self, std::function<void()> doLast);
  static engine::Routine IE_AbortCheck(std::shared_ptr<CoroutineRun> self, std::function<void()> doLast);
  void StopBody();

  bool isDone = true;
  bool isAbort = false;
  bool isPause = false;
  bool stopRequested = false;
  engine::Routine currentAct;
  engine::Coroutine bodyHandle;
  // The host the routines were started on; a stop never goes to a host made later.
  engine::Ref<HelperObj> host;
};

using CoroutineRunPtr = std::shared_ptr<CoroutineRun>;

}  // namespace Tavo::Helper
