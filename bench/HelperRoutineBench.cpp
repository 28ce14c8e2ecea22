// The game's timed routines as play starts them: a wait with a completion that holds a scene
// object and some state, and a value roll-up handing a float to a callback each frame. Reports
// the time per routine (start to end, its frames included) and the heap allocations each one
// makes once the pools are warm (allocs_per_routine: 0 is the aim).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/testing/Harness.h"
#include "helper/CoroutineHelper.h"

namespace {

using Tavo::Helper::CoroutineHelper;

constexpr int kBatch = 500;

void BM_HelperRoutines(benchmark::State& state) {
  engine::testing::Harness h{engine::testing::HarnessOptions{.fps = 60, .captureLog = false}};
  h.NewScene();
  engine::GameObject& target = h.Create("Target");
  auto tally = std::make_shared<int>(0);
  float rolled = 0.0f;
  const auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      engine::Ref<engine::GameObject> ref(&target);
      CoroutineHelper::WaitFor(0.03f, [ref, tally, i] {
        if (ref) *tally += i;
      });
      CoroutineHelper::LerpWithinSeconds<float>(0.0f, 100.0f, 0.05f, [&rolled, ref](float v) {
        if (ref) rolled = v;
      });
    }
    h.Step(5);
  };
  batch();  // warms the pools and the scheduler's queues
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    batch();
    allocations += bench::AllocationCount() - before;
  }
  benchmark::DoNotOptimize(rolled);
  state.SetItemsProcessed(state.iterations() * 2 * kBatch);
  state.counters["allocs_per_routine"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * 2 * kBatch);
}
BENCHMARK(BM_HelperRoutines)->Unit(benchmark::kMillisecond);

}  // namespace
