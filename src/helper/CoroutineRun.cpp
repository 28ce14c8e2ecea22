#include "helper/CoroutineRun.h"

#include "helper/HelperObj.h"

namespace Tavo::Helper {

std::shared_ptr<CoroutineRun> CoroutineRun::Initialize(engine::Routine act, std::function<void()> doLast) {
  auto self = shared_from_this();
  isPause = false;
  isDone = false;
  isAbort = false;
  stopRequested = false;
  bodyHandle = {};
  host = nullptr;
  currentAct = std::move(act);
  if (!currentAct) return self;
  if (HelperObj* h = HelperObj::Instance()) {
    host = h;
    h->StartCoroutine(IE_Run(self, doLast));
  }
  // A body that never started (no host) must not stay here: it holds this handle.
  currentAct = {};
  if (HelperObj* h = HelperObj::Instance()) h->StartCoroutine(IE_AbortCheck(self, doLast));
  return self;
}

void CoroutineRun::StopBody() {
  stopRequested = true;
  // Stopping the body also stops the runner that waits on it, so the completion callback
  // never comes.
  if (host && bodyHandle) host->StopCoroutine(bodyHandle);
}

void CoroutineRun::StopCoroutine() {
  StopBody();
  isDone = true;
}

engine::Routine CoroutineRun::IE_Run(std::shared_ptr<CoroutineRun> self, std::function<void()> doLast) {
  self->isDone = false;
  HelperObj* host = self->host.get();
  if (!host) co_return;
  // The body runs on the host as a routine of its own, so that it can be stopped by its
  // handle; its first step runs here, and awaiting it resumes the runner in the pass in which
  // it ends (at once when it ended in that first step).
  self->bodyHandle = host->StartCoroutine(std::move(self->currentAct));
  if (self->stopRequested) {
    // Stopped from inside the body's first step, before its handle was known.
    host->StopCoroutine(self->bodyHandle);
    co_return;
  }
  co_await self->bodyHandle;
  if (doLast) doLast();
  self->isDone = true;
}

engine::Routine CoroutineRun::IE_AbortCheck(std::shared_ptr<CoroutineRun> self, std::function<void()> doLast) {
  while (true) {
    if (self->isDone) co_return;
    if (self->isAbort) {
      self->StopBody();
      if (doLast) doLast();
      self->isDone = true;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Tavo::Helper
