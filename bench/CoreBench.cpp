// Costs of the engine core: copying templates.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace corebench {

struct Spinner : engine::MonoBehaviour {
  float speed = 90;
  engine::Vector3 axis = engine::Vector3::up;
  engine::Ref<engine::Transform> model;
  // Scaled by the frame time: speed 90 over a 0.02 s frame turns by 1.8.
  void Update() override { transform().Rotate(axis * (speed * engine::Time::deltaTime())); }
  static void Reflect(engine::TypeInfo<Spinner>& t) {
    t.Field("speed", &Spinner::speed).Field("axis", &Spinner::axis).Field("model", &Spinner::model);
  }
};

}  // namespace corebench
ENGINE_REGISTER_TYPE(corebench::Spinner)

namespace {
using corebench::Spinner;
using engine::GameObject;

// A root with four branches of four leaves, most carrying a behaviour with a reference.
GameObject& MakeTemplate20(engine::testing::Harness& h) {
  auto& root = h.Create("Template");
  auto& rs = root.AddComponent<Spinner>();
  for (int b = 0; b < 4; ++b) {
    auto& branch = h.Create("Branch" + std::to_string(b), root);
    branch.AddComponent<Spinner>();
    for (int l = 0; l < 3; ++l) {
      auto& leaf = h.Create("Leaf" + std::to_string(l), branch);
      leaf.transform().SetLocalPosition({float(l), float(b), 0});
      // The reference points inside the template, at the leaf's own branch, so a copied tree
      // carries links between its objects as well as plain values.
      leaf.AddComponent<Spinner>().model = &branch.transform();
    }
  }
  // These carry no behaviour and bring the tree to 1 root + 4 branches + 12 leaves + 3 extras = 20
  // objects.
  h.Create("Extra1", root);
  h.Create("Extra2", root);
  h.Create("Extra3", root);
  // Set only now because the root has no child until the branches exist.
  rs.model = &root.transform().GetChild(0);
  root.SetActive(false);  // a template does not run
  return root;
}

void BM_Instantiate20(benchmark::State& state) {
  engine::testing::Harness h;
  h.NewScene();
  GameObject& tmpl = MakeTemplate20(h);
  std::vector<GameObject*> made;
  // Room for a whole batch up front, so push_back never reallocates inside the timed loop.
  made.reserve(1024);
  for (auto _ : state) {
    made.push_back(&engine::Object::Instantiate(tmpl));
    // Copies are destroyed in batches with the clock stopped, which keeps destruction out of the
    // result and bounds the live copies. Pausing has a cost of its own, so it happens once per
    // 1024 copies: 2500 iterations pause twice and leave 452 copies in the scene at the end.
    if (made.size() == 1024) {
      state.PauseTiming();
      for (auto* g : made) engine::Object::DestroyImmediate(g);
      made.clear();
      state.ResumeTiming();
    }
  }
  // A fixed number, not a measurement; it has to follow any change to MakeTemplate20.
  state.counters["objects"] = 20;
}
BENCHMARK(BM_Instantiate20)->Unit(benchmark::kMicrosecond);

}  // namespace
