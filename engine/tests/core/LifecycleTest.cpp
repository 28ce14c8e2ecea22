#include <gtest/gtest.h>

#include "TestBehaviours.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/testing/Harness.h"

using coretest::EarlyRecorder;
using coretest::Journal;
using coretest::Recorder;
using engine::GameObject;
using engine::testing::Harness;

ENGINE_REGISTER_TYPE(coretest::Recorder)
ENGINE_REGISTER_TYPE(coretest::EarlyRecorder)

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is shared by all the tests, so entries from an earlier one would spoil exact
    // comparisons.
    Journal().clear();
    h.NewScene();
  }
  Harness h;
};

// Records where in the frame a routine resumes relative to the per-frame steps.
class FrameProbe : public engine::MonoBehaviour {
 public:
  void FixedUpdate() override { Journal().push_back("FixedUpdate"); }
  void Update() override { Journal().push_back("Update"); }
  void LateUpdate() override { Journal().push_back("LateUpdate"); }
};

// Leaves one mark before each wait and one at the end, so the journal shows where each wait
// resumed.
engine::Routine WaitFrameThenPhysics() {
  Journal().push_back("routine.first");
  co_await engine::NextFrame{};
  Journal().push_back("routine.frame");
  co_await engine::NextPhysicsStep{};
  Journal().push_back("routine.physics");
}

// Steps of their own in the ways a behaviour can have them: from a base class, declared in a
// private section, beside a type with none.
class LateFromBase : public FrameProbe {};
class PrivateUpdate : public engine::MonoBehaviour {
  void Update() override { Journal().push_back("private Update"); }
};
class NoSteps : public engine::MonoBehaviour {};

TEST_F(Lifecycle, TheFrameLoopCallsEveryStepATypeHasOfItsOwnWhereverItIsDeclared) {
  using engine::TypeRegistry;
  EXPECT_EQ(TypeRegistry::Of<FrameProbe>().frameSteps, engine::kEveryFrameStep);
  EXPECT_EQ(TypeRegistry::Of<LateFromBase>().frameSteps, engine::kEveryFrameStep);
  EXPECT_EQ(TypeRegistry::Of<NoSteps>().frameSteps, 0);
  h.Create("A").AddComponent<LateFromBase>();
  h.Create("B").AddComponent<PrivateUpdate>();
  h.Create("C").AddComponent<NoSteps>();
  h.Step();  // Start
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"FixedUpdate", "Update", "private Update", "LateUpdate"}));
}

TEST_F(Lifecycle, AddComponentOnActiveObjectWakesAtOnceAndStartsNextFrame) {
  auto& r = h.Create("A").AddComponent<Recorder>();
  // The label is set after AddComponent has already woken the component, which is why the first
  // two entries carry the default R and Start carries A.
  r.label = "A";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  h.Step();
  EXPECT_EQ(Journal().back(), "A.Start");
}

TEST_F(Lifecycle, FrameOrderPinsRoutinesBetweenSteps) {
  auto& go = h.Create("Probe");
  auto& p = go.AddComponent<FrameProbe>();
  h.Step();  // Start
  Journal().clear();
  // The routine runs up to its first wait inside this call, before a frame is stepped.
  p.StartCoroutine(WaitFrameThenPhysics());
  EXPECT_EQ(Journal(), std::vector<std::string>{"routine.first"});
  Journal().clear();
  // 1/60 s frames against a 0.02 s physics step: the first frame had none, these two have one.
  h.Step();
  // Two frames make 0.033 s, enough for the first physics step. The frame wait resumes after
  // Update and before LateUpdate.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"FixedUpdate", "Update", "routine.frame", "LateUpdate"}));
  Journal().clear();
  h.Step();
  // Three frames make 0.05 s, enough for a second physics step. The physics wait resumes right
  // after FixedUpdate, before Update.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"FixedUpdate", "routine.physics", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulatorAndTimeScale) {
  auto& go = h.Create("Probe");
  go.AddComponent<FrameProbe>();
  h.Step();
  Journal().clear();
  h.Step(60);  // 61/60 s of frames in all hold 50 steps of 0.02 s, none of them in the first frame
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "FixedUpdate"), 50);
  engine::Time::SetTimeScale(0);
  Journal().clear();
  // At time scale zero no game time builds up for physics, but Update still runs once a frame.
  h.Step(30);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "FixedUpdate"), 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Update"), 30);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  struct Adder : engine::MonoBehaviour {
    bool added = false;
    void Update() override {
      // Without this guard another recorder would be added in each frame.
      if (added) return;
      added = true;
      auto& r = gameObject().AddComponent<Recorder>();
      r.label = "Late";
      r.recordFrames = true;
    }
  };
  h.Create("A").AddComponent<Adder>();
  h.Step();  // the adder's Start, then its Update adds
  EXPECT_EQ(Journal(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  Journal().clear();
  h.Step();
  // Stops the test before the list is indexed beyond its end. This is the second frame, at 0.033
  // s, so a physics step is due and comes between Start and Update.
  ASSERT_GE(Journal().size(), 3u);
  EXPECT_EQ(Journal()[0], "Late.Start");
  EXPECT_EQ(Journal()[1], "Late.FixedUpdate");
  EXPECT_EQ(Journal()[2], "Late.Update");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  auto& parent = h.Create("Parent");
  auto& child = h.Create("Child", parent);
  parent.SetActive(false);
  // The child's own flag is still on; it is the inactive parent that keeps the component from
  // waking.
  auto& r = child.AddComponent<Recorder>();
  r.label = "C";
  EXPECT_TRUE(Journal().empty());
  h.Step();
  EXPECT_TRUE(Journal().empty());  // no Start before Awake
  parent.SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  parent.SetActive(false);
  // Switching off and on before a frame runs repeats OnEnable but not Awake, and Start still comes
  // once, in the next frame.
  parent.SetActive(true);
  h.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable", "C.Start"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsAwakeButNotEnabledOrStarted) {
  auto& go = h.Create("A");
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  go.SetActive(true);
  h.Step();
  EXPECT_EQ(Journal(), std::vector<std::string>{"R.Awake"});
  // Enabling later gives the missing OnEnable, with no second Awake, and Start follows in the next
  // frame.
  r.SetEnabled(true);
  h.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start"}));
}

TEST_F(Lifecycle, DestroyIsAtEndOfFrameAndDestroyImmediateAtOnce) {
  auto& a = h.Create("A");
  auto& child = h.Create("Child", a);
  auto& r = child.AddComponent<Recorder>();
  r.label = "C";
  engine::Ref<GameObject> ra(a), rc(child);
  engine::Ref<Recorder> rr(r);
  h.Step();
  Journal().clear();
  // Only marks the object: references to it and to its child's component hold until the frame
  // ends, then all turn null together.
  GameObject::Destroy(a);
  EXPECT_TRUE(ra);
  EXPECT_TRUE(rr);
  h.Step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));

  auto& b = h.Create("B");
  engine::Ref<GameObject> rb(b);
  GameObject::DestroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST_F(Lifecycle, RefOfARecycledSlotStaysNull) {
  engine::Ref<GameObject> old;
  {
    auto& a = h.Create("A");
    // The reference is taken before the object is destroyed and must not come to mean a new object
    // that gets the same slot.
    old = &a;
    GameObject::DestroyImmediate(a);
  }
  auto& b = h.Create("B");  // likely takes the freed slot
  EXPECT_FALSE(old);
  EXPECT_TRUE(engine::Ref<GameObject>(b));
}

TEST_F(Lifecycle, DestroyingAComponentCallsItsCallbacksAndRemovesIt) {
  auto& go = h.Create("A");
  auto& r = go.AddComponent<Recorder>();
  h.Step();
  Journal().clear();
  engine::Object::Destroy(r);
  h.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"R.OnDisable", "R.OnDestroy"}));
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DeactivationStopsTheHostsRoutines) {
  auto& go = h.Create("Host");
  auto& p = go.AddComponent<FrameProbe>();
  int steps = 0;
  // The counter is passed as a parameter because parameters are copied into the coroutine's own
  // frame, whereas a lambda's captures stay in the lambda object.
  auto body = [](int* n) -> engine::Routine {
    for (;;) {
      ++*n;
      co_await engine::NextFrame{};
    }
  };
  p.StartCoroutine(body(&steps));
  h.Step(3);
  // One pass inside StartCoroutine and one in each of the 3 frames make 4.
  EXPECT_EQ(steps, 4);
  go.SetActive(false);
  EXPECT_EQ(p.RunningCoroutineCount(), 0u);
  go.SetActive(true);
  // Stopped routines do not resume when the host is active again, so the count stays at 4.
  h.Step(3);
  EXPECT_EQ(steps, 4);
  // An inactive host starts nothing.
  go.SetActive(false);
  // The handle is already done and the body did not run even up to its first wait.
  auto handle = p.StartCoroutine(body(&steps));
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(steps, 4);
}

TEST_F(Lifecycle, WaitForSecondsStandsStillAtTimeScaleZeroRealtimeGoesOn) {
  auto& p = h.Create("Host").AddComponent<FrameProbe>();
  bool game = false, real = false;
  auto wait = [](bool* flag) -> engine::Routine {
    co_await engine::WaitForSeconds{0.5f};
    *flag = true;
  };
  auto waitReal = [](bool* flag) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{0.5f};
    *flag = true;
  };
  engine::Time::SetTimeScale(0);
  p.StartCoroutine(wait(&game));
  p.StartCoroutine(waitReal(&real));
  // A full second passes in real time but none in game time, so only the realtime wait of 0.5 s is
  // over.
  h.StepSeconds(1.0);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  engine::Time::SetTimeScale(1);
  // 0.6 s of game time now passes the 0.5 s that the other wait still had in full.
  h.StepSeconds(0.6);
  EXPECT_TRUE(game);
}

TEST_F(Lifecycle, ApplicationPauseReachesEveryBehaviour) {
  struct PauseProbe : engine::MonoBehaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto& a = h.Create("A").AddComponent<PauseProbe>();
  auto& b = h.Create("B").AddComponent<PauseProbe>();
  // The callbacks arrive within this call; no frame is stepped in this test.
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(b.seen, (std::vector<bool>{true, false}));
}

}  // namespace
