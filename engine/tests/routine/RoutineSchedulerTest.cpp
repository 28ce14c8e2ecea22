#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace {

using engine::Coroutine;
using engine::NextFrame;
using engine::NextPhysicsStep;
using engine::Routine;
using engine::RoutineScheduler;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using Trace = std::vector<std::string>;

class ManualClock : public RoutineScheduler::Clock {
 public:
  double GameTime() const override { return game; }
  double RealTime() const override { return real; }
  void Advance(double dt, double timeScale = 1.0) {
    real += dt;
    // Only game time is scaled: Advance(0.25, 0.5) adds 0.25 to real time and 0.125 to game time,
    // and a scale of 0 freezes game time alone.
    game += dt * timeScale;
  }
  double game = 0.0;
  double real = 0.0;
};

// Counts its destruction, to see that a body's locals go when it ends or is stopped.
class Guard {
 public:
  explicit Guard(int* destroyed) : destroyed_(destroyed) {}
  // The source gives up its pointer, so a guard moved into a coroutine frame is counted once, by
  // the object that ends up holding it.
  Guard(Guard&& other) noexcept : destroyed_(std::exchange(other.destroyed_, nullptr)) {}
  Guard& operator=(Guard&&) = delete;
  ~Guard() {
    if (destroyed_) ++*destroyed_;
  }

 private:
  int* destroyed_;
};

// Bodies are free functions taking everything by value: a coroutine lambda's captures live in the
// closure, not in the frame, and would dangle.

Routine Steps(Trace* t, std::string name, int frames) {
  // With frames = 2 this writes "a0" inside Start, "a1" in the first frame pass and "a end" in the
  // second. With 0 it ends without waiting.
  for (int i = 0; i < frames; ++i) {
    t->push_back(name + std::to_string(i));
    co_await NextFrame{};
  }
  t->push_back(name + " end");
}

Routine Forever(int* destroyed, int* steps) {
  // Built when the body first runs, not when the routine object is created, so a routine that was
  // never started counts nothing here.
  Guard local(destroyed);
  for (;;) {
    co_await NextFrame{};
    // Counted after the wait, so steps equals the number of passes that resumed the body; Start
    // alone leaves it at 0.
    ++*steps;
  }
}

Routine PhysicsForever(int* destroyed, int* steps) {
  Guard local(destroyed);
  for (;;) {
    co_await NextPhysicsStep{};
    ++*steps;
  }
}

Routine Sleeper(int* destroyed, int* steps, float seconds) {
  Guard local(destroyed);
  co_await WaitForSeconds{seconds};
  ++*steps;
}

Routine Instant(int* destroyed) {
  Guard local(destroyed);
  co_return;
}

Routine Child(Trace* t, std::string name, int frames) {
  t->push_back(name + " start");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  t->push_back(name + " end");
}

Routine Parent(Trace* t, int childFrames, int* destroyed) {
  Guard local(destroyed);
  t->push_back("parent start");
  // With childFrames = 0 the child ends inside this expression and the parent carries on to its
  // own wait without suspending here. Otherwise the parent sleeps until the child ends.
  co_await Child(t, "child", childFrames);
  t->push_back("parent after");
  co_await NextFrame{};
  t->push_back("parent end");
}

// Each level awaits the one below, so depth 3 makes four live routines of which just the innermost
// waits for a frame. The ends are recorded from the inside out, "end 0" first.
Routine Chain(Trace* t, int depth) {
  if (depth == 0) {
    co_await NextFrame{};
  } else {
    co_await Chain(t, depth - 1);
  }
  t->push_back("end " + std::to_string(depth));
}

Routine AwaitHandle(Trace* t, std::string name, Coroutine target, int* destroyed) {
  Guard local(destroyed);
  // Awaits a routine that was started separately, through a handle. The target is not owned by
  // this frame and can live on when this body is stopped.
  co_await target;
  t->push_back(name + " resumed");
  co_await NextFrame{};
  t->push_back(name + " after");
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scheduler.SetErrorHandler([this](const std::string& message) { errors.push_back(message); });
  }
  void Frame(double dt = 0.25, double timeScale = 1.0) {
    // The clock moves before the pass, so a timer due exactly at the new time is resumed by this
    // very pass.
    clock.Advance(dt, timeScale);
    scheduler.ResumeFrame();
  }

  // Declared before the scheduler: its destructor destroys frames that still point at these.
  ManualClock clock;
  Trace trace;
  Trace errors;
  int destroyed = 0;
  int steps = 0;
  RoutineScheduler scheduler{clock};
};

// --- starting ---------------------------------------------------------------------------------

TEST_F(RoutineTest, StartRunsTheFirstStepAndEachFrameOneMore) {
  const Coroutine h = scheduler.Start(1, Steps(&trace, "a", 2));
  EXPECT_EQ(trace, (Trace{"a0"}));
  EXPECT_TRUE(h);
  EXPECT_FALSE(h.IsDone());
  EXPECT_EQ(scheduler.Count(), 1u);
  EXPECT_EQ(scheduler.Count(1), 1u);
  EXPECT_EQ(scheduler.Count(2), 0u);

  scheduler.ResumePhysicsStep();  // a one-frame wait is not a physics wait
  EXPECT_EQ(trace, (Trace{"a0"}));
  Frame();
  EXPECT_EQ(trace, (Trace{"a0", "a1"}));
  Frame();
  EXPECT_EQ(trace, (Trace{"a0", "a1", "a end"}));
  EXPECT_TRUE(h.IsDone());
  EXPECT_TRUE(h);  // still names the routine it started
  EXPECT_EQ(scheduler.Count(), 0u);
  EXPECT_EQ(scheduler.Count(1), 0u);
}

TEST_F(RoutineTest, BodyThatEndsInItsFirstStepIsDoneWhenStartReturns) {
  const Coroutine h = scheduler.Start(1, Instant(&destroyed));
  // The two queries differ: the handle converts to true because it names a routine, and IsDone is
  // true because that routine is over.
  EXPECT_TRUE(h);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, RoutineNeverStartedDestroysItsFrameAndEmptyOneStartsNothing) {
  {
    Routine r = Forever(&destroyed, &steps);  // lazy: the body has not run, its Guard not built
    Routine moved = std::move(r);
    EXPECT_FALSE(r);
    EXPECT_TRUE(moved);
    // The moved-from routine is empty, so Start has nothing to run and returns an empty handle,
    // which counts as done.
    const Coroutine h = scheduler.Start(1, std::move(r));
    EXPECT_FALSE(h);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(scheduler.Count(), 0u);
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(steps, 0);

  // Unlike a local, a by-value parameter is moved into the frame at the call itself, so it is
  // destroyed with the frame even though the body never ran. The moved-from original counts
  // nothing, which leaves exactly 1.
  int params = 0;
  { Routine r = [](Guard) -> Routine { co_return; }(Guard(&params)); }
  EXPECT_EQ(params, 1);  // the parameter copy in the frame went with it
  EXPECT_TRUE(Coroutine{}.IsDone());
  EXPECT_FALSE(Coroutine{});
}

// --- waits --------------------------------------------------------------------------------------

Routine SpawnNextFrame(RoutineScheduler* s, Trace* t) {
  co_await NextFrame{};
  // Start runs the new body's first step on the spot, so "b0" comes before "spawned". The wait it
  // then sets belongs to the next pass, although the current one is still going.
  s->Start(7, Steps(t, "b", 1));
  t->push_back("spawned");
}

TEST_F(RoutineTest, RoutineStartedDuringAPassWaitsForTheNextPass) {
  scheduler.Start(1, SpawnNextFrame(&scheduler, &trace));
  Frame();
  EXPECT_EQ(trace, (Trace{"b0", "spawned"}));
  Frame();
  EXPECT_EQ(trace, (Trace{"b0", "spawned", "b end"}));
}

TEST_F(RoutineTest, PhysicsWaitResumesOncePerStepAndNotInTheFramePass) {
  scheduler.Start(1, PhysicsForever(&destroyed, &steps));
  Frame();
  EXPECT_EQ(steps, 0);
  scheduler.ResumePhysicsStep();
  EXPECT_EQ(steps, 1);  // it waited again during the pass: that is the next step's business
  scheduler.ResumePhysicsStep();
  scheduler.ResumePhysicsStep();
  EXPECT_EQ(steps, 3);
}

struct TimedCase {
  const char* name;
  bool realtime;
  float seconds;
  double timeScale;
  int resumesAtFrame;  // frames of 0.25 s real time; 0 = not within 20 frames
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

Routine Timed(bool realtime, float seconds, int* frame, int* resumedAt) {
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  *resumedAt = *frame;
}

TEST_P(TimedWaitTest, ResumesInTheFirstFramePassAtWhichItsTimeHasCome) {
  const TimedCase& c = GetParam();
  // The body reads frame through a pointer when it resumes. In the paused case it is still
  // suspended when these locals die, which is harmless since destroying its frame reads neither of
  // them.
  int frame = 0;
  int resumedAt = 0;
  scheduler.Start(1, Timed(c.realtime, c.seconds, &frame, &resumedAt));
  // A physics pass must not wake a timed wait, not even one of zero seconds.
  scheduler.ResumePhysicsStep();
  EXPECT_EQ(resumedAt, 0);
  // Stops at the first resumption, or after 20 frames with resumedAt still 0, the value the table
  // uses for a wait that does not come due.
  for (frame = 1; frame <= 20 && resumedAt == 0; ++frame) Frame(0.25, c.timeScale);
  EXPECT_EQ(resumedAt, c.resumesAtFrame);
}

// Steps of 0.25 and 0.125 add up exactly in binary, so equality with the due time is reliable: 4 *
// 0.25 = 1 at full speed, 8 * 0.125 = 1 at half speed. The negative wait runs with game time
// frozen, to show that it needs no time to pass, just a frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(TimedCase{"GameSecond", false, 1.0f, 1.0, 4},
                      TimedCase{"GameSecondAtHalfSpeed", false, 1.0f, 0.5, 8},
                      TimedCase{"GameTimeStandsStillWhilePaused", false, 1.0f, 0.0, 0},
                      TimedCase{"RealTimeGoesOnWhilePaused", true, 1.0f, 0.0, 4},
                      TimedCase{"RealTimeIgnoresTimeScale", true, 1.0f, 0.5, 4},
                      TimedCase{"ZeroSecondsIsTheNextFrame", false, 0.0f, 1.0, 1},
                      TimedCase{"NegativeSecondsIsTheNextFrame", false, -3.0f, 0.0, 1},
                      TimedCase{"ZeroRealSecondsIsTheNextFrame", true, 0.0f, 1.0, 1}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

Routine Named(Trace* t, std::string name, float seconds) {
  co_await WaitForSeconds{seconds};
  t->push_back(name);
}

TEST_F(RoutineTest, DueTimersResumeEarliestFirstAndEqualOnesInOrder) {
  scheduler.Start(1, Named(&trace, "2s", 2.0f));
  scheduler.Start(1, Named(&trace, "1s first", 1.0f));
  scheduler.Start(1, Named(&trace, "1s second", 1.0f));
  scheduler.Start(1, Named(&trace, "5s", 5.0f));
  // One jump to 3.0 makes three timers due in the same pass. They wake by due time, then by order
  // of starting, so "2s" comes last although it was started first; "5s" stays asleep.
  Frame(3.0);
  EXPECT_EQ(trace, (Trace{"1s first", "1s second", "2s"}));
}

Routine TinyWaits(int* steps) {
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSeconds{1e-30f};  // already due when set: now + s rounds to now
    ++*steps;
  }
}

TEST_F(RoutineTest, TimerSetDuringAPassIsNotResumedByThatPass) {
  // The rounding needs a large current time: at 0 the sum would be 1e-30, still in the future,
  // while at 100 it is exactly 100. Each wait set during a pass is thus due at once, and a pass
  // that kept draining due timers would run all three steps.
  clock.game = 100.0;
  scheduler.Start(1, TinyWaits(&steps));
  Frame();
  EXPECT_EQ(steps, 1);
  Frame();
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, StoppedWaitersLeaveNoTraceInTheQueues) {
  // Many stopped sleepers and physics waiters make the queues mostly stale; the live ones must
  // still wake exactly when due.
  std::vector<Coroutine> sleepers, physics;
  int physicsSteps = 0;
  for (int i = 0; i < 1000; ++i) {
    // Due times run from 1 to 7 seconds, so live and stopped entries are mixed throughout the
    // timer queue.
    sleepers.push_back(scheduler.Start(1, Sleeper(&destroyed, &steps, 1.0f + static_cast<float>(i % 7))));
    physics.push_back(scheduler.Start(2, PhysicsForever(&destroyed, &physicsSteps)));
  }
  for (int i = 0; i < 1000; ++i) {
    // Spares indices 0, 100, ... 900, which leaves 10 sleepers and 10 physics waiters, and
    // destroys 990 of each.
    if (i % 100 != 0) {
      scheduler.Stop(sleepers[i]);
      scheduler.Stop(physics[i]);
    }
  }
  EXPECT_EQ(destroyed, 2 * 990);
  Frame(0.5);
  EXPECT_EQ(steps, 0);
  scheduler.ResumePhysicsStep();
  EXPECT_EQ(physicsSteps, 10);
  // Game time becomes 10.5, past the longest sleep of 7 seconds, so the 10 spared sleepers all
  // finish. The earlier 0.5 was short of even the shortest.
  Frame(10.0);
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(scheduler.Count(1), 0u);
  EXPECT_EQ(scheduler.Count(2), 10u);
}

// --- nesting and awaiting handles ---------------------------------------------------------------

TEST_F(RoutineTest, NestedRoutineThatEndsAtOnceResumesItsParentInsideStart) {
  scheduler.Start(1, Parent(&trace, 0, &destroyed));
  EXPECT_EQ(trace, (Trace{"parent start", "child start", "child end", "parent after"}));
  // The child has already gone; the one left is the parent, now at its own frame wait.
  EXPECT_EQ(scheduler.Count(1), 1u);
}

TEST_F(RoutineTest, NestedRoutineRunsOnTheSameHostAndResumesItsParentInTheSamePass) {
  scheduler.Start(1, Parent(&trace, 1, &destroyed));
  EXPECT_EQ(trace, (Trace{"parent start", "child start"}));
  // A nested routine counts as one of its own, under the host of the routine that awaits it.
  EXPECT_EQ(scheduler.Count(1), 2u);
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (Trace{"child end", "parent after"}));
  EXPECT_EQ(scheduler.Count(1), 1u);
  Frame();
  EXPECT_EQ(trace, (Trace{"child end", "parent after", "parent end"}));
  EXPECT_EQ(scheduler.Count(), 0u);
  // Child holds no Guard, so this 1 is the parent's.
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, ChainOfNestedRoutinesEndingInOnePassAllResumeInIt) {
  scheduler.Start(1, Chain(&trace, 3));
  EXPECT_EQ(scheduler.Count(1), 4u);
  Frame();
  EXPECT_EQ(trace, (Trace{"end 0", "end 1", "end 2", "end 3"}));
  EXPECT_EQ(scheduler.Count(), 0u);
}

Routine ManyInstant(int count, int* destroyed, int* steps) {
  for (int i = 0; i < count; ++i) co_await Instant(destroyed);
  *steps = count;
}

TEST_F(RoutineTest, NestedRoutinesEndingAtOnceDoNotSuspendOrDeepenTheStack) {
  // If each finished child resumed its parent through a nested call, 200000 of them would pile up
  // on the stack. The full count inside Start also shows that no child cost a frame.
  scheduler.Start(1, ManyInstant(200000, &destroyed, &steps));
  EXPECT_EQ(steps, 200000);
  EXPECT_EQ(destroyed, 200000);
  EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleResumesInThePassItEnds) {
  const Coroutine target = scheduler.Start(1, Steps(&trace, "t", 2));
  scheduler.Start(2, AwaitHandle(&trace, "w1", target, &destroyed));
  scheduler.Start(3, AwaitHandle(&trace, "w2", target, &destroyed));
  // Drops "t0", written by Start, so the trace below holds just what the passes did.
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (Trace{"t1"}));
  Frame();
  // Both waiters resume in the pass that ends the target, in the order they began to wait. Their
  // own frame waits are then set during this pass, so "after" comes one frame later.
  EXPECT_EQ(trace, (Trace{"t1", "t end", "w1 resumed", "w2 resumed"}));
  Frame();
  EXPECT_EQ(trace, (Trace{"t1", "t end", "w1 resumed", "w2 resumed", "w1 after", "w2 after"}));
}

TEST_F(RoutineTest, AwaitingAnEndedOrEmptyHandleGoesOnAtOnce) {
  const Coroutine ended = scheduler.Start(1, Instant(&destroyed));
  scheduler.Start(1, AwaitHandle(&trace, "ended", ended, &destroyed));
  scheduler.Start(1, AwaitHandle(&trace, "empty", Coroutine{}, &destroyed));
  EXPECT_EQ(trace, (Trace{"ended resumed", "empty resumed"}));
}

// --- stopping -----------------------------------------------------------------------------------

TEST_F(RoutineTest, StopEndsTheBodyForGoodAndFreesItsLocalsAtOnce) {
  const Coroutine h = scheduler.Start(1, Forever(&destroyed, &steps));
  int otherSteps = 0;
  scheduler.Start(1, Forever(&destroyed, &otherSteps));
  Frame();
  scheduler.Stop(h);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scheduler.Count(1), 1u);
  Frame();
  Frame();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(otherSteps, 3);

  // Stopping again, an empty handle or an ended one changes nothing.
  scheduler.Stop(h);
  scheduler.Stop(Coroutine{});
  // The Instant has ended before Stop sees its handle. It accounts for the second destruction
  // below, and the three stops for none.
  scheduler.Stop(scheduler.Start(1, Instant(&destroyed)));
  EXPECT_EQ(scheduler.Count(1), 1u);
  EXPECT_EQ(destroyed, 2);
}

TEST_F(RoutineTest, HandleOfAnEndedRoutineDoesNotStopTheOneReusingItsSlot) {
  const Coroutine old = scheduler.Start(1, Forever(&destroyed, &steps));
  scheduler.Stop(old);
  const Coroutine reuse = scheduler.Start(1, Forever(&destroyed, &steps));
  // The stale handle must not match a later routine that sits in the same slot, or this call would
  // kill a stranger.
  scheduler.Stop(old);
  EXPECT_TRUE(old.IsDone());
  EXPECT_FALSE(reuse.IsDone());
  EXPECT_FALSE(old == reuse);
  EXPECT_EQ(scheduler.Count(), 1u);
}

TEST_F(RoutineTest, StopCascadesToEveryRoutineAwaitingTheStoppedOne) {
  const Coroutine child = scheduler.Start(1, Forever(&destroyed, &steps));
  const Coroutine parent = scheduler.Start(1, AwaitHandle(&trace, "parent", child, &destroyed));
  const Coroutine grand = scheduler.Start(2, AwaitHandle(&trace, "grand", parent, &destroyed));
  // The stop climbs from the child to its waiter and on to the waiter's waiter, across hosts 1 and
  // 2, so three guards go in one call.
  scheduler.Stop(child);
  EXPECT_TRUE(parent.IsDone());
  EXPECT_TRUE(grand.IsDone());
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(scheduler.Count(), 0u);
  Frame();
  EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, StoppingAWaiterLeavesWhatItWaitsOn) {
  const Coroutine viaHandle = scheduler.Start(1, Steps(&trace, "t", 1));
  const Coroutine waiter = scheduler.Start(1, AwaitHandle(&trace, "w", viaHandle, &destroyed));
  const Coroutine nestedParent = scheduler.Start(2, Parent(&trace, 1, &destroyed));
  scheduler.Stop(waiter);
  scheduler.Stop(nestedParent);
  // A stop goes up to those who wait, not down to what is waited on. The two guards are the
  // waiter's and the nested parent's; "t" and the nested child keep running.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(scheduler.Count(1), 1u);
  EXPECT_EQ(scheduler.Count(2), 1u);  // the nested child goes on
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (Trace{"t end", "child end"}));  // and nobody is resumed by their end
  EXPECT_EQ(scheduler.Count(), 0u);
}

Routine StopSelf(RoutineScheduler* s, const Coroutine* self, Trace* t, int* destroyed) {
  Guard local(destroyed);
  // The handle reaches *self only when Start returns and its result is assigned, so the body must
  // let a frame go by before it reads it.
  co_await NextFrame{};
  s->Stop(*self);
  t->push_back(self->IsDone() ? "done at once" : "still live");
  // This routine and the one awaiting it count into the same integer, so 0 here means that neither
  // frame has been freed yet, although the handle already reports done. Freeing the running frame
  // at this point would pull it from under the lines still to run.
  t->push_back(*destroyed == 0 ? "frame kept" : "frame gone");
  co_await NextFrame{};
  t->push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsToItsNextWaitThenGoes) {
  Coroutine self;
  self = scheduler.Start(1, StopSelf(&scheduler, &self, &trace, &destroyed));
  const Coroutine waiter = scheduler.Start(1, AwaitHandle(&trace, "w", self, &destroyed));
  Frame();
  EXPECT_EQ(trace, (Trace{"done at once", "frame kept"}));
  EXPECT_EQ(destroyed, 2);  // its own locals, and the waiter's: the stop cascaded
  EXPECT_TRUE(waiter.IsDone());
  EXPECT_EQ(scheduler.Count(), 0u);
  Frame();
  EXPECT_EQ(trace.size(), 2u);
}

// The kinds of wait a body may reach after stopping itself. Some would normally continue without
// suspending, so they need their own check that the stop takes hold.
enum class WaitAfterStop { Frame, Physics, Seconds, EndedHandle, NestedThatEndsAtOnce, NestedThatWaits };

Routine StopSelfThenWait(RoutineScheduler* s, const Coroutine* self, Trace* t, WaitAfterStop wait) {
  co_await NextFrame{};
  s->Stop(*self);
  switch (wait) {
    case WaitAfterStop::Frame:
      co_await NextFrame{};
      break;
    case WaitAfterStop::Physics:
      co_await NextPhysicsStep{};
      break;
    case WaitAfterStop::Seconds:
      co_await WaitForSeconds{0.0f};
      break;
    case WaitAfterStop::EndedHandle:
      // An empty handle normally lets the awaiting body go on at once; in a stopped body even this
      // wait is the end.
      co_await Coroutine{};
      break;
    case WaitAfterStop::NestedThatEndsAtOnce:
      // Child writes "nested start" as its first act, so an empty trace proves that the nested
      // body was not even begun.
      co_await Child(t, "nested", 0);
      break;
    case WaitAfterStop::NestedThatWaits:
      co_await Child(t, "nested", 1);
      break;
  }
  t->push_back("went on");
}

TEST_F(RoutineTest, StoppedBodyGoesNoFurtherThanItsNextWaitWhateverTheWait) {
  for (const WaitAfterStop wait : {WaitAfterStop::Frame, WaitAfterStop::Physics, WaitAfterStop::Seconds,
                                   WaitAfterStop::EndedHandle, WaitAfterStop::NestedThatEndsAtOnce,
                                   WaitAfterStop::NestedThatWaits}) {
    SCOPED_TRACE(static_cast<int>(wait));
    trace.clear();
    Coroutine self;
    self = scheduler.Start(1, StopSelfThenWait(&scheduler, &self, &trace, wait));
    Frame();
    // The first frame pass brings the body to its stop and its next wait. The physics pass and the
    // second frame pass then give each kind of wait a chance to resume it by mistake.
    scheduler.ResumePhysicsStep();
    Frame();
    EXPECT_TRUE(trace.empty());  // neither went on nor started a nested body
    EXPECT_EQ(scheduler.Count(), 0u);
  }
}

Routine StopAndReplace(RoutineScheduler* s, const Coroutine* victim, Trace* t) {
  co_await NextFrame{};
  s->Stop(*victim);
  s->Start(1, Steps(t, "c", 1));  // takes the victim's slot
}

TEST_F(RoutineTest, RoutineStoppedDuringAPassDoesNotRunAndItsSlotsNewTenantWaits) {
  // Still empty when the stopper is started, which is fine because the stopper reads it through
  // the pointer one frame later. Starting the victim second puts it behind the stopper in the same
  // pass.
  Coroutine victim;
  scheduler.Start(1, StopAndReplace(&scheduler, &victim, &trace));
  victim = scheduler.Start(1, Steps(&trace, "b", 3));
  Frame();
  // "b0" and "c0" are first steps, run inside Start. The pass had yet to reach the victim when it
  // was stopped, and it must resume neither the victim nor the newcomer.
  EXPECT_EQ(trace, (Trace{"b0", "c0"}));
  Frame();
  EXPECT_EQ(trace, (Trace{"b0", "c0", "c end"}));
}

Routine StopAllDuringFirstStep(RoutineScheduler* s, Trace* t) {
  t->push_back("child");
  // Runs while the parent is still in the middle of its co_await, so the stop hits both the
  // running child and a parent that has not finished suspending.
  s->StopAll(1);
  co_return;
}

Routine ParentOfStopper(RoutineScheduler* s, Trace* t) {
  co_await StopAllDuringFirstStep(s, t);
  t->push_back("parent never goes on");
}

Routine StopsItselfFirst(RoutineScheduler* s, Trace* t) {
  // Same stop, but this child then meets a wait instead of its end. It still writes "child", since
  // a running body goes on to its next wait.
  s->StopAll(1);
  t->push_back("child");
  co_await NextFrame{};
  t->push_back("child never goes on");
}

Routine ParentOfSelfStopper(RoutineScheduler* s, Trace* t) {
  co_await StopsItselfFirst(s, t);
  t->push_back("parent never goes on");
}

TEST_F(RoutineTest, NestedRoutineStoppedInItsFirstStepNeverResumesItsParent) {
  scheduler.Start(1, ParentOfStopper(&scheduler, &trace));
  scheduler.Start(1, ParentOfSelfStopper(&scheduler, &trace));
  Frame();
  EXPECT_EQ(trace, (Trace{"child", "child"}));
  EXPECT_EQ(scheduler.Count(), 0u);
}

Routine StopsParentThenEnds(RoutineScheduler* s, const Coroutine* parent, Trace* t, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  // With frames = 0 this happens in the child's first step, before the parent has settled into its
  // wait; with 1 the parent is long suspended. The child itself is not stopped and runs to its
  // end.
  s->Stop(*parent);
  t->push_back("child end");
}

Routine ParentStoppedByChild(RoutineScheduler* s, const Coroutine* self, Trace* t, int childFrames) {
  co_await NextFrame{};  // the handle is known from here on
  co_await StopsParentThenEnds(s, self, t, childFrames);
  t->push_back("parent never goes on");
}

TEST_F(RoutineTest, NestedRoutineThatStopsItsParentAndEndsDoesNotResumeIt) {
  for (const int childFrames : {0, 1}) {
    SCOPED_TRACE(childFrames);
    trace.clear();
    Coroutine parent;
    parent = scheduler.Start(1, ParentStoppedByChild(&scheduler, &parent, &trace, childFrames));
    // The first pass wakes the parent, which starts the child; the second is needed for the child
    // that waits one frame.
    Frame();
    Frame();
    EXPECT_EQ(trace, (Trace{"child end"}));
    EXPECT_EQ(scheduler.Count(), 0u);
  }
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheHostAndNoOther) {
  int otherSteps = 0;
  scheduler.Start(1, Forever(&destroyed, &steps));
  scheduler.Start(1, PhysicsForever(&destroyed, &steps));
  scheduler.Start(1, Sleeper(&destroyed, &steps, 1.0f));
  scheduler.Start(1, Parent(&trace, 5, &destroyed));
  scheduler.Start(2, Forever(&destroyed, &otherSteps));
  // Four started routines plus the child nested in Parent. That child has no Guard, so stopping
  // all five destroys just four guards.
  EXPECT_EQ(scheduler.Count(1), 5u);
  scheduler.StopAll(1);
  EXPECT_EQ(scheduler.Count(1), 0u);
  EXPECT_EQ(scheduler.Count(2), 1u);
  EXPECT_EQ(destroyed, 4);
  trace.clear();
  // Eight frames make 2 seconds of game time, enough for the sleeper's 1 second and the child's 5
  // frames to have shown up had they survived.
  for (int i = 0; i < 8; ++i) {
    scheduler.ResumePhysicsStep();
    Frame();
  }
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(otherSteps, 8);

  scheduler.StopEverything();
  EXPECT_EQ(scheduler.Count(), 0u);
  EXPECT_EQ(destroyed, 5);
}

TEST_F(RoutineTest, AHostWhoseRoutinesAllEndedAndANewHostKeepTheirOwnRoutines) {
  // A host's entry goes with its last routine and is taken again by the next host.
  scheduler.Start(1, Steps(&trace, "a", 1));
  Frame();
  EXPECT_EQ(scheduler.Count(1), 0u);
  int otherSteps = 0;
  scheduler.Start(2, Forever(&destroyed, &otherSteps));
  scheduler.Start(1, Forever(&destroyed, &steps));
  EXPECT_EQ(scheduler.Count(1), 1u);
  EXPECT_EQ(scheduler.Count(2), 1u);
  scheduler.StopAll(1);
  Frame();
  EXPECT_EQ(scheduler.Count(1), 0u);
  EXPECT_EQ(scheduler.Count(2), 1u);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(otherSteps, 1);
  scheduler.StopAll(2);
  EXPECT_EQ(scheduler.Count(), 0u);
  EXPECT_EQ(destroyed, 2);
}

// The shape of the game's completion-callback helper: a runner awaits the body, then calls back;
// the callback may stop every routine of the host, the runner among them, while it runs.
Routine Runner(Routine body, std::function<void()> doLast, bool* done, Trace* t, int* destroyed) {
  Guard local(destroyed);
  co_await std::move(body);
  // When the callback stops this host, the runner is stopped while running. No wait follows, so
  // the body still sets the flag and reaches its end.
  doLast();
  *done = true;
  t->push_back("runner goes on to its end");
}

Routine Watcher(const bool* done, Trace* t) {
  while (!*done) co_await NextFrame{};
  t->push_back("watcher end");
}

Routine StartsAnotherThenEnds(RoutineScheduler* s, int* destroyed, int* steps, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  // The new routine exists before the runner's callback fires, so stopping the host must catch it
  // too, although it was born in the same pass.
  s->Start(1, Forever(destroyed, steps));  // started during the pass that StopAll runs in
}

TEST_F(RoutineTest, CallbackStoppingAllOfItsHostFromInsideARunningRoutine) {
  // With 0 frames the whole chain, callback included, runs inside Start; with 1 it runs inside a
  // frame pass.
  for (const int frames : {0, 1}) {
    SCOPED_TRACE(frames);
    trace.clear();
    destroyed = 0;
    bool done = false;
    const auto stopAll = [this] { scheduler.StopAll(1); };
    scheduler.Start(1, Forever(&destroyed, &steps));
    scheduler.Start(1, Runner(StartsAnotherThenEnds(&scheduler, &destroyed, &steps, frames), stopAll, &done,
                              &trace, &destroyed));
    // Exists just in the one-frame round. It would write "watcher end" on seeing the flag, but the
    // callback stops it first, so that text must be missing from the trace.
    if (!done) scheduler.Start(1, Watcher(&done, &trace));
    if (frames > 0) {
      EXPECT_FALSE(done);
      Frame();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(trace, (Trace{"runner goes on to its end"}));
    EXPECT_EQ(scheduler.Count(1), 0u);
    EXPECT_EQ(destroyed, 3);  // the first Forever, the one the body started, the runner's own
    Frame();
    EXPECT_EQ(trace.size(), 1u);
  }
}

// A local whose destructor calls back into the scheduler, as a body's cleanup may do.
class OnExit {
 public:
  explicit OnExit(std::function<void()> f) : f_(std::move(f)) {}
  // A copy would run the callback a second time when it was destroyed.
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { f_(); }

 private:
  std::function<void()> f_;
};

Routine CleansUpThroughTheScheduler(std::function<void()> cleanup) {
  OnExit exit(std::move(cleanup));
  for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, DestructorOfALocalMayStopAndStartRoutines) {
  const Coroutine other = scheduler.Start(2, Forever(&destroyed, &steps));
  scheduler.Start(1, CleansUpThroughTheScheduler([this, other] {
    scheduler.Stop(other);
    scheduler.Start(3, Steps(&trace, "cleanup", 1));
  }));
  // Destroying the frame runs the cleanup inside this call: it stops a routine of host 2 and
  // starts one on host 3, which is the single routine left. StopAll must therefore cope with its
  // tables changing underneath it.
  scheduler.StopAll(1);
  EXPECT_TRUE(other.IsDone());
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(trace, (Trace{"cleanup0"}));
  EXPECT_EQ(scheduler.Count(), 1u);

  // While the scheduler itself goes, such calls are ignored.
  auto local = std::make_unique<RoutineScheduler>(clock);
  // The callback needs a plain pointer because reset() empties the unique_ptr before it deletes
  // the scheduler, so local would already be null when the cleanup runs.
  RoutineScheduler* raw = local.get();
  local->Start(1, CleansUpThroughTheScheduler([raw, this] {
    raw->StopAll(1);
    raw->Start(1, Steps(&trace, "late", 1));
  }));
  local.reset();
  EXPECT_EQ(trace, (Trace{"cleanup0"}));
}

// --- failures -----------------------------------------------------------------------------------

Routine Throws(int frames, int* destroyed) {
  Guard local(destroyed);
  // With frames = 0 the throw happens inside Start, with 1 inside a frame pass. The message
  // carries the number, so the error list tells them apart.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  throw std::runtime_error("boom " + std::to_string(frames));
}

Routine ParentOfThrower(Trace* t, int frames, int* destroyed) {
  Guard local(destroyed);
  co_await Throws(frames, destroyed);
  t->push_back("parent never goes on");
}

Routine AwaitsItself(const Coroutine* self) {
  co_await NextFrame{};
  co_await *self;
}

TEST_F(RoutineTest, ExceptionIsReportedAndEndsTheRoutineAsAStop) {
  Coroutine h;
  // The exception stays inside the scheduler: Start returns a handle to a finished routine and the
  // message goes to the error handler.
  EXPECT_NO_THROW(h = scheduler.Start(1, Throws(0, &destroyed)));
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(errors, (Trace{"boom 0"}));
  EXPECT_EQ(destroyed, 1);

  scheduler.Start(1, ParentOfThrower(&trace, 0, &destroyed));
  scheduler.Start(1, ParentOfThrower(&trace, 1, &destroyed));
  scheduler.Start(1, Forever(&destroyed, &steps));
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(errors, (Trace{"boom 0", "boom 0", "boom 1"}));
  EXPECT_EQ(steps, 1);  // the rest of the pass ran
  EXPECT_TRUE(trace.empty());
  // One guard from the first thrower, then two for each parent and child pair: 1 + 2 + 2 = 5. The
  // parents end with their children, as in a stop.
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(scheduler.Count(1), 1u);

  Coroutine self;
  // A routine waiting for its own end could never wake, so this wait is reported as a fourth error
  // and ends the routine.
  self = scheduler.Start(1, AwaitsItself(&self));
  Frame();
  EXPECT_TRUE(self.IsDone());
  EXPECT_EQ(errors.size(), 4u);
}

// --- completion callbacks -----------------------------------------------------------------------

// The completion of a routine takes the place of a second routine awaiting it: it comes at the
// same moment (inside Start for a body that ends at once, in the pass in which it ends, before
// the waiters of the routine), and never for a routine that is stopped or fails. What it holds
// goes with the routine either way.
TEST_F(RoutineTest, CompletionComesWhenTheBodyEndsByItselfBeforeItsWaiters) {
  const auto onEnd = [this](std::string name) {
    return [this, name, g = std::make_shared<Guard>(&destroyed)] { trace.push_back(name + " done"); };
  };
  scheduler.Start(1, Instant(nullptr), onEnd("instant"));
  EXPECT_EQ(trace, (Trace{"instant done"}));
  EXPECT_EQ(destroyed, 1);

  const Coroutine h = scheduler.Start(1, Steps(&trace, "a", 1), onEnd("a"));
  scheduler.Start(1, AwaitHandle(&trace, "w", h, nullptr));
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (Trace{"a end", "a done", "w resumed"}));
  EXPECT_EQ(destroyed, 2);
  Frame();  // the waiter's last step

  trace.clear();
  const Coroutine stopped = scheduler.Start(1, Forever(nullptr, &steps), onEnd("stopped"));
  scheduler.Start(2, Forever(nullptr, &steps), onEnd("all"));
  scheduler.Start(1, Throws(1, nullptr), onEnd("thrower"));
  scheduler.Stop(stopped);
  scheduler.StopAll(2);
  Frame();
  Frame();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(destroyed, 5) << "a stopped or failed routine lets go of its completion";
}

TEST_F(RoutineTest, CompletionMayStartAndStopRoutines) {
  Coroutine other = scheduler.Start(1, Forever(&destroyed, &steps));
  scheduler.Start(1, Steps(&trace, "a", 1), [&] {
    scheduler.Stop(other);
    scheduler.Start(1, Steps(&trace, "b", 1));
  });
  Frame();
  EXPECT_EQ(trace, (Trace{"a0", "a end", "b0"}));
  EXPECT_TRUE(other.IsDone());
  EXPECT_EQ(destroyed, 1);
  Frame();
  EXPECT_EQ(trace, (Trace{"a0", "a end", "b0", "b end"}));
}

TEST_F(RoutineTest, DestroyingTheSchedulerDestroysEveryLiveFrame) {
  // Declared outside the block because the guards write to it while the scheduler is being
  // destroyed.
  int gone = 0;
  {
    RoutineScheduler local(clock);
    local.Start(1, Forever(&gone, &steps));
    local.Start(2, PhysicsForever(&gone, &steps));
    local.Start(3, Sleeper(&gone, &steps, 10.0f));
    local.Start(4, Parent(&trace, 3, &gone));
  }
  // One guard for each started routine; the child nested in Parent has none.
  EXPECT_EQ(gone, 4);
}

}  // namespace
