#include <benchmark/benchmark.h>

#include "engine/routine/Routine.h"

namespace {

class FixedClock : public engine::RoutineScheduler::Clock {
 public:
  double GameTime() const override { return 0.0; }
  double RealTime() const override { return 0.0; }
};

engine::Routine EveryFrame(int* steps) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*steps;
  }
}

// Nearly all timed behaviour of the game is routines waiting a frame; one frame pass over ten
// thousand of them is the budget case.
void BM_Routines10k(benchmark::State& state) {
  FixedClock clock;
  int steps = 0;
  engine::RoutineScheduler scheduler(clock);
  for (int i = 0; i < 10000; ++i) {
    scheduler.Start(static_cast<engine::RoutineScheduler::HostId>(i % 500), EveryFrame(&steps));
  }
  scheduler.ResumeFrame();  // queues at their steady-state capacity
  for (auto _ : state) {
    scheduler.ResumeFrame();
    benchmark::DoNotOptimize(steps);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines10k)->Unit(benchmark::kMicrosecond);

}  // namespace
