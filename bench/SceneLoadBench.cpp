// Loading a scene file grows with its objects, not faster: 25k, 50k and 100k roots, each with
// two children, read, built and woken. A quadratic step (roots taken off the front of a list,
// a look-up by name over the whole scene) shows as a time per object that doubles with N.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace {

std::string SceneOf(int roots) {
  std::string s = "{\"name\":\"Big\",\"objects\":[";
  s.reserve(static_cast<std::size_t>(roots) * 160);
  for (int i = 0; i < roots; ++i) {
    if (i) s += ',';
    s += "{\"name\":\"Root" + std::to_string(i) + "\",\"position\":{\"x\":" + std::to_string(i % 100) +
         ",\"y\":0,\"z\":" + std::to_string(i / 100) + "},\"children\":[{\"name\":\"A\"},{\"name\":\"B\"}]}";
  }
  return s + "]}";
}

void BM_LoadSceneOfRoots(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  engine::testing::TempContent content("scene-load-bench");
  content.Write("scenes/Big.scene.json", SceneOf(roots));
  const std::string path = content.Path("scenes/Big.scene.json");
  engine::testing::Harness h;
  for (auto _ : state) {
    h.LoadSceneFile(path);
    state.PauseTiming();
    h.NewScene();  // the big scene's objects go before the next load
    state.ResumeTiming();
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(roots) * 3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadSceneOfRoots)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
