// The routine handle and the waits: when callbacks come, what stop, abort, pause and stop-all
// leave behind, and the persistent host.
#include <limits>
#include <vector>

#include "HelperFixture.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "helper/ApplicationManager.h"
#include "helper/CoroutineHelper.h"
#include "helper/HelperObj.h"
#include "helper/ListExtensions.h"

namespace {

using Tavo::Helper::CoroutineHelper;
using Tavo::Helper::CoroutineRun;
using Tavo::Helper::CoroutineRunPtr;
using Tavo::Helper::HelperObj;

// Steps time in small frames and checks when the callbacks of waits and repeated actions arrive,
// and what their handles report. A helper call starts a routine on one shared host object, made
// when first needed, and returns a handle that can stop, abort or pause it. Stopping drops the
// callback, while aborting brings it forward to the next frame. Work that is already due runs
// inside the starting call, before the caller has the handle. The last tests cover the host itself
// across scene loads and at quit.
class CoroutineRunTest : public helpertest::HelperTest {};

std::size_t CountHosts() {
  return engine::GameObject::FindObjectsOfType<HelperObj>(true).size();
}

TEST_F(CoroutineRunTest, NewHandleIsDoneAndEmptyBodyStartsNothing) {
  // Before Initialize a handle counts as done, so code that waits on it does not hang.
  auto fresh = std::make_shared<CoroutineRun>();
  EXPECT_TRUE(fresh->IsDone());

  bool called = false;
  auto empty = std::make_shared<CoroutineRun>();
  empty->Initialize(engine::Routine(), [&] { called = true; });
  H().Step(3);
  // Initialize has cleared the done state, and with no body to run nothing will set it again or
  // call back.
  EXPECT_FALSE(empty->IsDone());
  EXPECT_FALSE(called);
  EXPECT_EQ(CountHosts(), 0u) << "an empty body needs no host";
}

TEST_F(CoroutineRunTest, ZeroWaitCompletesInsideTheCall) {
  int calls = 0;
  // The callback runs before WaitFor returns, so run is not yet assigned while it executes; a
  // callback must not use the handle of its own wait.
  CoroutineRunPtr run = CoroutineHelper::WaitFor(0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(run->IsDone());
  H().Step(3);
  EXPECT_EQ(calls, 1) << "the abort watcher must not call it again";
}

TEST_F(CoroutineRunTest, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeGoesOn) {
  bool gameDone = false, realDone = false;
  engine::Time::SetTimeScale(0.0f);
  auto game = CoroutineHelper::WaitFor(1.0f, [&] { gameDone = true; });
  // The last argument selects real time; the null before it is the unused progress callback.
  auto real = CoroutineHelper::WaitFor(1.0f, [&] { realDone = true; }, nullptr, true);
  H().StepSeconds(0.9);
  EXPECT_FALSE(realDone);
  H().StepSeconds(0.2);
  EXPECT_TRUE(realDone);
  EXPECT_TRUE(real->IsDone());
  H().StepSeconds(3.0);
  EXPECT_FALSE(gameDone);
  EXPECT_FALSE(game->IsDone());
  engine::Time::SetTimeScale(1.0f);
  // No game time passed while the scale was zero, so the wait still needs its full second here,
  // however long the real wait took.
  H().StepSeconds(1.1);
  EXPECT_TRUE(gameDone);
}

TEST_F(CoroutineRunTest, AWaitCompletesOnTheFrameItsTimeIsReachedExactly) {
  // Quarter-second frames add up exactly, so the frame on which the elapsed time equals the wait
  // is the one that must call back: not a frame later.
  for (const bool realSeconds : {false, true}) {
    int calls = 0;
    CoroutineHelper::WaitFor(0.5f, [&] { ++calls; }, nullptr, realSeconds);
    H().StepFrame(0.25);
    EXPECT_EQ(calls, 0) << (realSeconds ? "real" : "game") << " time";
    H().StepFrame(0.25);
    EXPECT_EQ(calls, 1) << (realSeconds ? "real" : "game") << " time, at exactly 0.5 s";
    H().StepFrame(0.25);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(CoroutineRunTest, ProgressCallbackStartsAtZeroAndNeverReachesTheEnd) {
  std::vector<float> elapsed;
  CoroutineHelper::WaitFor(0.5f, [] {}, [&](float t) { elapsed.push_back(t); });
  // The first progress call, with 0, comes inside WaitFor itself, before a frame has been stepped.
  ASSERT_EQ(elapsed.size(), 1u);
  EXPECT_FLOAT_EQ(elapsed[0], 0.0f);
  H().StepSeconds(1.0);
  ASSERT_GT(elapsed.size(), 20u);
  // The full time is not reported as progress; the end is announced by the completion callback
  // alone, so a progress bar has to be filled there.
  for (float t : elapsed) EXPECT_LT(t, 0.5f);
}

TEST_F(CoroutineRunTest, StopPreventsCompletionForGoodAndIsDoneAtOnce) {
  bool called = false;
  auto run = CoroutineHelper::WaitFor(0.5f, [&] { called = true; });
  H().Step(5);
  run->StopCoroutine();
  // Done covers being stopped as well as being completed, so the handle alone does not tell
  // whether the callback ran.
  EXPECT_TRUE(run->IsDone());
  H().StepSeconds(1.0);
  EXPECT_FALSE(called);
  run->StopCoroutine();  // harmless a second time
  EXPECT_TRUE(run->IsDone());
}

// A body that stops its own handle in its first step (before the entry point has handed the
// handle back): it goes no further and its completion never comes, whether the body then waits
// or ends in that same step.
engine::Routine StopsItself(CoroutineRunPtr self, bool* afterStop, bool thenWait) {
  self->StopCoroutine();
  if (thenWait) {
    co_await engine::NextFrame{};
    *afterStop = true;
  }
}

TEST_F(CoroutineRunTest, ABodyStoppingItsOwnHandleInItsFirstStepNeverCompletes) {
  for (const bool thenWait : {true, false}) {
    bool called = false, afterStop = false;
    auto run = CoroutineRun::Make();
    run->Initialize(StopsItself(run, &afterStop, thenWait), [&] { called = true; });
    EXPECT_TRUE(run->IsDone());
    H().Step(3);
    EXPECT_FALSE(called) << (thenWait ? "waiting" : "ending") << " after the stop";
    EXPECT_FALSE(afterStop);
  }
}

TEST_F(CoroutineRunTest, AbortCallsCompletionOnceAtTheNextFrame) {
  int calls = 0;
  auto run = CoroutineHelper::WaitFor(5.0f, [&] { ++calls; });
  run->Abort();
  // Abort only marks the wait; the callback follows in the next frame, and until then the handle
  // is not done.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(run->IsDone());
  H().Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(run->IsDone());
  // Runs past the original five seconds to show that the aborted wait does not call back a second
  // time when it would have been due.
  H().StepSeconds(6.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineRunTest, PausedFramesDoNotCount) {
  bool done = false;
  auto run = CoroutineHelper::WaitFor(1.0f, [&] { done = true; });
  H().StepSeconds(0.5);
  run->Pause();
  H().StepSeconds(2.0);
  EXPECT_FALSE(done);
  run->UnPause();
  // Half a second before the pause and 0.45 after it make 0.95, just short; the next 0.1 takes it
  // past 1. The two paused seconds are not counted.
  H().StepSeconds(0.45);
  EXPECT_FALSE(done) << "about half a second was left before the pause";
  H().StepSeconds(0.1);
  EXPECT_TRUE(done);
}

TEST_F(CoroutineRunTest, WaitUntilTriesThePredicateFirstAndHonoursTheTimeOut) {
  bool now = false;
  // The predicate is already true, so the callback runs inside the call and no frame is needed.
  CoroutineHelper::WaitUntilFuncReturnsTrue([] { return true; }, [&] { now = true; });
  EXPECT_TRUE(now);

  bool flag = false, done = false;
  CoroutineHelper::WaitUntilFuncReturnsTrue([&] { return flag; }, [&] { done = true; });
  H().StepSeconds(1.0);
  EXPECT_FALSE(done);
  flag = true;
  H().Step();
  EXPECT_TRUE(done);

  bool timedOut = false;
  // Running out of time also calls the completion, so a callback that must know the reason has to
  // test the condition itself.
  CoroutineHelper::WaitUntilFuncReturnsTrue([] { return false; }, [&] { timedOut = true; }, 2.0f);
  H().StepSeconds(1.9);
  EXPECT_FALSE(timedOut);
  H().StepSeconds(0.2);
  EXPECT_TRUE(timedOut);
}

TEST_F(CoroutineRunTest, RepeatedActionRunsEveryPeriodUntilTheBreak) {
  int runs = 0;
  bool stop = false;
  auto run = CoroutineHelper::RunActionUntilBreak(0.5f, [&] { ++runs; }, [&] { return stop; }, true);
  EXPECT_EQ(runs, 1) << "isRunAtStart runs it inside the call";
  // The extra 0.05 s puts the check just after the run due at 2 s and well before the one at 2.5
  // s.
  H().StepSeconds(2.05);
  EXPECT_EQ(runs, 5) << "at 0, 0.5, 1, 1.5 and 2 s";
  stop = true;
  H().Step();
  // Taken after the step that sees the break, so the comparison covers the time after it and does
  // not depend on that frame.
  const int atBreak = runs;
  H().StepSeconds(2.0);
  EXPECT_EQ(runs, atBreak);
  EXPECT_TRUE(run->IsDone());
}

TEST_F(CoroutineRunTest, StoppingTheRepeatedActionStopsItsPendingRun) {
  int runs = 0;
  auto run = CoroutineHelper::RunActionUntilBreak(0.5f, [&] { ++runs; }, [] { return false; });
  H().StepSeconds(0.3);
  // The first run is due at 0.5 s and the stop comes at 0.3 s, so the wait inside the repetition
  // has to end along with the repetition.
  run->StopCoroutine();
  H().StepSeconds(2.0);
  EXPECT_EQ(runs, 0);
}

TEST_F(CoroutineRunTest, RepeatedActionEndsAtItsTimeOut) {
  int runs = 0;
  auto run = CoroutineHelper::RunActionUntilBreak(0.0f, [&] { ++runs; }, [] { return false; }, false, false, false, 0.5f);
  H().StepSeconds(1.0);
  EXPECT_TRUE(run->IsDone());
  // A period of zero runs the action about once a frame, which makes roughly thirty runs in half a
  // second; the bounds leave room for the frames at either end.
  EXPECT_GE(runs, 25);
  EXPECT_LE(runs, 32);
}

TEST_F(CoroutineRunTest, StopAllOrphansEveryHandle) {
  bool a = false, b = false;
  auto first = CoroutineHelper::WaitFor(0.5f, [&] { a = true; });
  auto second = CoroutineHelper::WaitUntilFuncReturnsTrue([] { return false; }, [&] { b = true; });
  CoroutineHelper::StopAllCoroutine();
  H().StepSeconds(1.0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // Stopping everything ends the routines without telling their handles, so they stay not done and
  // code polling IsDone would wait for good. Stopping such a handle itself still marks it as done.
  EXPECT_FALSE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  first->StopCoroutine();
  EXPECT_TRUE(first->IsDone());
}

TEST_F(CoroutineRunTest, ListStopsEveryHandle) {
  int calls = 0;
  std::vector<CoroutineRunPtr> runs{CoroutineHelper::WaitFor(0.2f, [&] { ++calls; }),
                                    CoroutineHelper::WaitFor(0.3f, [&] { ++calls; })};
  // Stops through the handles, so unlike the call that stops everything it leaves each of them
  // done.
  Tavo::Helper::ListExtensions::StopAllCoroutineRun(runs);
  H().StepSeconds(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(runs[0]->IsDone() && runs[1]->IsDone());
}

TEST_F(CoroutineRunTest, HostIsMadeOnceAndSurvivesSceneLoads) {
  engine::SceneManager::RegisterScene(0, "Empty", [](engine::Scene&) {});
  CoroutineHelper::WaitFor(5.0f, [] {});
  CoroutineHelper::WaitNextFrame([] {});
  ASSERT_EQ(CountHosts(), 1u);
  HelperObj* host = HelperObj::Instance();
  EXPECT_EQ(host->gameObject().name(), "HelperObj");
  EXPECT_TRUE(host->gameObject().scene()->IsPersistent());

  bool done = false;
  // Started before the load and due after it, so it can only complete if the host and its routine
  // live on.
  CoroutineHelper::WaitFor(0.5f, [&] { done = true; });
  engine::SceneManager::LoadSceneNow(0);
  EXPECT_EQ(CountHosts(), 1u);
  EXPECT_EQ(HelperObj::Instance(), host);
  H().StepSeconds(0.6);
  EXPECT_TRUE(done) << "routines run on through a scene load";
  // The list of registered scenes is shared state, so it is emptied for the next test.
  engine::SceneManager::ClearBuildScenes();
}

TEST_F(CoroutineRunTest, AHostInTheSceneIsUsedAndItsCopyOnReloadRemoved) {
  engine::SceneManager::RegisterScene(0, "WithHost", [](engine::Scene& scene) {
    engine::GameObject::Create("HelperObj", &scene).AddComponent<HelperObj>();
  });
  engine::SceneManager::LoadSceneNow(0);
  // The scene already brings a host, so Instance returns that one instead of making another.
  HelperObj* host = HelperObj::Instance();
  engine::SceneManager::LoadSceneNow(0);
  // A frame is stepped before counting so that the copy from the second load has time to go; the
  // first host must be the one that stays.
  H().Step();
  EXPECT_EQ(CountHosts(), 1u);
  EXPECT_EQ(HelperObj::Instance(), host);
  engine::SceneManager::ClearBuildScenes();
}

TEST_F(CoroutineRunTest, NothingStartsOnceTheApplicationQuits) {
  H().runtime().BroadcastApplicationQuit();
  ASSERT_TRUE(Tavo::Helper::ApplicationManager::IsQuit());
  EXPECT_EQ(HelperObj::Instance(), nullptr);
  bool called = false;
  auto run = CoroutineHelper::WaitFor(0.0f, [&] { called = true; });
  H().Step(2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(run->IsDone());
  EXPECT_EQ(CountHosts(), 0u);
}

}  // namespace
