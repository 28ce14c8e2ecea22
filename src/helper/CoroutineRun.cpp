#include "helper/CoroutineRun.h"

#include "helper/HelperObj.h"

namespace Tavo::Helper {

std::shared_ptr<CoroutineRun> CoroutineRun::Initialize(engine::Routine act, Action last) {
  auto self = shared_from_this();
  isPause = false;
  isDone = false;
  isAbort = false;
  stopRequested = false;
  abortWatched = false;
  bodyHandle = {};
  host = nullptr;
  doLast = std::move(last);
  if (!act) return self;
  HelperObj* h = HelperObj::Instance();
  if (!h) return self;
  host = h;
  // The scheduler calls back when the body ends by itself, in the pass in which it ends (inside
  // this call when it ends in its first step), and never after a stop.
  bodyHandle = h->StartCoroutine(std::move(act), [self] { self->Finish(); });
  // Stopped from inside the body's first step, before its handle was known.
  if (stopRequested && !bodyHandle.IsDone()) h->StopCoroutine(bodyHandle);
  return self;
}

void CoroutineRun::Finish() {
  if (stopRequested || isDone) return;
  // Taken out before the call: the callback may start a new routine on this very handle.
  Action last = std::move(doLast);
  if (last) last();
  isDone = true;
}

void CoroutineRun::StopCoroutine() {
  stopRequested = true;
  doLast = nullptr;
  if (host && bodyHandle) host->StopCoroutine(bodyHandle);
  isDone = true;
}

void CoroutineRun::Abort() {
  isAbort = true;
  // The watcher is started only for an abort: a routine nobody aborts costs no check per frame.
  if (abortWatched || isDone || !host || !bodyHandle || bodyHandle.IsDone()) return;
  abortWatched = true;
  host->StartCoroutine(IE_AbortCheck(shared_from_this()));
}

engine::Routine CoroutineRun::IE_AbortCheck(std::shared_ptr<CoroutineRun> self) {
  co_await engine::NextFrame{};
  if (self->isDone || self->stopRequested) co_return;
  if (self->host && self->bodyHandle) self->host->StopCoroutine(self->bodyHandle);
  Action last = std::move(self->doLast);
  if (last) last();
  self->isDone = true;
}

}  // namespace Tavo::Helper
