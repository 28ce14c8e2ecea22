#pragma once
// The running engine: scenes, lifecycle bookkeeping, routines and the frame loop. One runtime
// is current at a time (the app's, or a test harness's); the static APIs (Time, SceneManager,
// FindObjectOfType, ...) read the current one.
//
// One frame, in this order:
//   1. time advances (deltaTime = min(unscaled dt, maximumDeltaTime) * timeScale), posted work
//      and input of the frame are applied;
//   2. pending Start calls;
//   3. while the accumulator holds fixedDeltaTime: FixedUpdate, one step of every subsystem
//      (physics), then routines waiting for the step;
//   4. Update;
//   5. routines waiting one frame, or seconds whose time has come;
//   6. LateUpdate;
//   7. render, when a subsystem renders;
//   8. end of frame: the destruction queue, then a requested scene load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Scene;
class GameObject;
class Component;
class MonoBehaviour;

// Engine services that join the frame: physics, renderer, audio, input.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}                // step 1, after time advanced
  virtual void FixedStep(float /*dt*/) {}     // step 3, after FixedUpdate
  virtual void Render() {}                    // step 7
  virtual void EndFrame() {}                  // step 8, before destruction
  virtual void SceneUnloading() {}            // before a scene load tears down
  // After a scene's objects were built and woken: where a subsystem makes what play will take
  // (the frames after it are play, and allocate nothing).
  virtual void SceneActivated() {}
  virtual int Order() const { return 0; }     // lower first
};

struct RuntimeOptions {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  unsigned seed = 0;
};

class Runtime : private RoutineScheduler::Clock {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  // Runs one frame that took `unscaledDt` seconds of real time.
  void Frame(double unscaledDt);

  // Subsystems are created on first use and live as long as the runtime.
  template <class T>
  T& GetSubsystem() {
    auto it = subsystems_.find(typeid(T));
    if (it != subsystems_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSubsystem(typeid(T), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSubsystem() const {
    auto it = subsystems_.find(typeid(T));
    return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  RoutineScheduler& routines() { return routines_; }

  // Scenes.
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }
  const std::vector<Scene*>& loadedScenes() const { return loadedScenes_; }
  // Replaces the active scene with a new empty one (objects of the old one are destroyed).
  Scene& ResetActiveScene(const std::string& name, int buildIndex);
  // Runs Awake/OnEnable for every active object of a freshly built scene in execution order.
  void ActivateScene(Scene& scene);

  // Time.
  struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
    int frameCount = 0;
    double accumulator = 0;
    bool inFixedStep = false;
  };
  TimeState& time() { return time_; }

  // Lifecycle bookkeeping, called by GameObject and Component.
  void OnActivated(Component& c);      // object became active or component was enabled
  void OnDeactivated(Component& c);
  void NoteBehaviourMade(int executionOrder);  // a behaviour was attached to an object
  void NoteBehaviourGone(int executionOrder);  // and was destroyed
  void QueueDestroy(Object& obj, float delay);
  void FlushDestroyQueue();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationQuit();
  // Collects enabled behaviours of every loaded scene (for broadcasts and tests).
  std::vector<MonoBehaviour*> AllBehaviours() const;

  // A scene built aside (not running) takes the active scene's place: at the end of the frame
  // (the last request of a frame wins), or at once. The old scene's objects are destroyed, the
  // new one's wake in execution order, and the scene events are raised.
  void RequestScene(std::unique_ptr<Scene> built);
  bool HasPendingSceneLoad() const { return pendingScene_ != nullptr; }
  void AdoptScene(std::unique_ptr<Scene> built);

  Event<>& frameEnded() { return frameEnded_; }

 private:
  void TearDownActiveScene();
  double GameTime() const override { return time_.time; }
  double RealTime() const override { return time_.realtime; }
  void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s);
  template <class F>
  void ForEachSubsystem(F&& f);
  void RunStarts();
  template <class F>
  void ForEachUpdating(std::uint8_t step, F&& f);
  void CompactUpdateList();
  void PrepareForPlay(Scene& scene);  // every component of the scene, on or off

  RuntimeOptions options_;
  Runtime* previous_ = nullptr;
  TimeState time_;
  RoutineScheduler routines_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<Scene*> loadedScenes_;
  std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Subsystem*> orderedSubsystems_;
  // What a pass over the subsystems walks, kept for its capacity; a nested pass makes its own.
  std::vector<Subsystem*> subsystemPass_;
  int subsystemPassDepth_ = 0;

  // Behaviours that get per-frame steps, grouped by execution order, each with the steps its
  // type has of its own (a pass reads only the behaviours it calls).
  struct Updating {
    MonoBehaviour* behaviour;
    std::uint8_t steps;
  };
  std::map<int, std::vector<Updating>> updating_;
  bool updateListDirty_ = false;
  int iterating_ = 0;
  std::vector<ObjectHandle> pendingStarts_;
  std::vector<ObjectHandle> startBatch_;  // the starts being run
  bool runningStarts_ = false;
  std::map<int, std::size_t> behavioursAlive_;  // by execution order: the room the lists keep
  std::size_t allBehavioursAlive_ = 0;

  struct PendingDestroy {
    ObjectHandle handle;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::unique_ptr<Scene> pendingScene_;
  Event<> frameEnded_;
};

}  // namespace engine
