#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace engine {

namespace detail {
void MarkQuitting();
void ResetApplicationState();
}  // namespace detail

namespace {
Runtime* gCurrent = nullptr;
float DefaultDeltaTime() { return gCurrent ? Time::deltaTime() : 1.0f / 60.0f; }
}  // namespace

// Runtimes nest through previous_, so they must be destroyed in the reverse order of their
// creation.
Runtime::Runtime(RuntimeOptions options) : options_(options), routines_(*this) {
  previous_ = gCurrent;
  gCurrent = this;
  time_.fixedDeltaTime = options.fixedDeltaTime;
  time_.maximumDeltaTime = options.maximumDeltaTime;
  Random::InitState(options.seed);
  Mathf::defaultDeltaTime = &DefaultDeltaTime;
  detail::ResetApplicationState();
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistentScene_->persistent_ = true;
  activeScene_ = std::make_unique<Scene>("Untitled", -1);
  loadedScenes_ = {activeScene_.get(), persistentScene_.get()};
  routines_.SetErrorHandler([](const std::string& what) { Log::Error("routine failed: " + what); });
  // The callback captures this runtime, so the destructor has to remove it.
  Log::SetStampSource([this](long& f, double& t) {
    f = time_.frameCount;
    t = time_.time;
  });
  Application::started().Invoke();
}

Runtime::~Runtime() {
  // Objects go first (they unregister from subsystems and stop their routines), then the
  // subsystems, then the scheduler.
  auto clear = [](Scene& scene) {
    while (!scene.roots_.empty()) {
      GameObject* last = scene.roots_.back().get();
      Object::DestroyImmediate(last);
      // Drops the root if it is still in the list after its destruction, so that the loop ends.
      if (!scene.roots_.empty() && scene.roots_.back().get() == last) scene.roots_.pop_back();
    }
  };
  clear(*activeScene_);
  clear(*persistentScene_);
  routines_.StopEverything();
  // This list holds plain pointers to what subsystems_ owns, so it is emptied first.
  orderedSubsystems_.clear();
  subsystems_.clear();
  Log::SetStampSource(nullptr);
  gCurrent = previous_;
  if (!gCurrent) Mathf::defaultDeltaTime = nullptr;
}

Runtime& Runtime::Current() {
  if (!gCurrent) throw std::logic_error("no engine runtime is running");
  return *gCurrent;
}

Runtime* Runtime::CurrentOrNull() { return gCurrent; }

void Runtime::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
  orderedSubsystems_.push_back(s.get());
  // A stable sort keeps subsystems of equal order in the sequence they were added.
  std::stable_sort(orderedSubsystems_.begin(), orderedSubsystems_.end(),
                   [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); });
  subsystems_[type] = std::move(s);
}

void Runtime::TearDownActiveScene() {
  for (auto* s : orderedSubsystems_) s->SceneUnloading();
  Scene& old = *activeScene_;
  while (!old.roots_.empty()) {
    GameObject* last = old.roots_.back().get();
    Object::DestroyImmediate(last);
    if (!old.roots_.empty() && old.roots_.back().get() == last) old.roots_.pop_back();
  }
  destroyQueue_.clear();
}

Scene& Runtime::ResetActiveScene(const std::string& name, int buildIndex) {
  TearDownActiveScene();
  auto fresh = std::make_unique<Scene>(name, buildIndex);
  // The new scene is not running until ActivateScene, so building it wakes nothing.
  fresh->loaded_ = false;
  activeScene_ = std::move(fresh);
  loadedScenes_ = {activeScene_.get(), persistentScene_.get()};
  return *activeScene_;
}

// Out of line: the scene a request replaces is deleted here, where Scene is a complete type
// (the header is read by files that never see Scene's definition).
void Runtime::RequestScene(std::unique_ptr<Scene> built) { pendingScene_ = std::move(built); }

void Runtime::AdoptScene(std::unique_ptr<Scene> built) {
  SceneEvents::unloaded().Invoke(*activeScene_);
  TearDownActiveScene();
  built->loaded_ = false;
  activeScene_ = std::move(built);
  loadedScenes_ = {activeScene_.get(), persistentScene_.get()};
  ActivateScene(*activeScene_);
  SceneEvents::loaded().Invoke(*activeScene_, LoadSceneMode::Single);
}

namespace {
// Stops at an inactive object, so its children are left out even if their own flags are set.
void CollectActive(GameObject& go, std::vector<ObjectHandle>& objects) {
  if (!go.activeSelf()) return;
  objects.push_back(go.handle());
  for (auto& c : go.children()) CollectActive(*c, objects);
}
}  // namespace

void Runtime::ActivateScene(Scene& scene) {
  scene.loaded_ = true;
  std::vector<ObjectHandle> objects;
  for (auto& r : scene.roots_) CollectActive(*r, objects);
  struct Item {
    ObjectHandle component;
    int order;
  };
  std::vector<Item> items;
  for (auto h : objects) {
    auto* go = static_cast<GameObject*>(Object::Resolve(h));
    go->activeInHierarchy_ = true;
    for (auto& c : go->components_) items.push_back({c->handle(), c->descriptor_ ? c->descriptor_->executionOrder : 0});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (auto& item : items) {
    auto* c = static_cast<Component*>(Object::Resolve(item.component));
    if (!c || !c->gameObject_->activeInHierarchy_ || c->gameObject_->destroying_) continue;
    OnActivated(*c);
  }
  PrepareForPlay(scene);
  for (auto* s : orderedSubsystems_) s->SceneActivated();
}

void Runtime::PrepareForPlay(Scene& scene) {
  std::vector<ObjectHandle> objects;
  std::vector<GameObject*> open;
  for (auto& r : scene.roots_) open.push_back(r.get());
  while (!open.empty()) {
    GameObject* go = open.back();
    open.pop_back();
    objects.push_back(go->handle());
    for (auto& child : go->children()) open.push_back(child.get());
  }
  for (auto h : objects) {
    auto* go = static_cast<GameObject*>(Object::Resolve(h));
    if (!go || go->destroying_) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->PrepareForPlay();
  }
}

// The update lists keep room for every behaviour alive, switched on or not: the pools' copies
// and a stage's later items are made at its load and switched on in play, which must not grow
// them. Room is made when a behaviour is made, where allocating is expected.
void Runtime::NoteBehaviourMade(int order) {
  constexpr std::size_t kSlack = 64;  // holes left by behaviours switched off in this pass
  const std::size_t n = ++behavioursAlive_[order] + kSlack;
  auto& list = updating_[order];
  if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
  const std::size_t all = ++allBehavioursAlive_ + kSlack;
  if (pendingStarts_.capacity() < all) pendingStarts_.reserve(std::max(all, 2 * pendingStarts_.capacity()));
  if (startBatch_.capacity() < all) startBatch_.reserve(std::max(all, 2 * startBatch_.capacity()));
}

void Runtime::NoteBehaviourGone(int order) {
  if (auto it = behavioursAlive_.find(order); it != behavioursAlive_.end() && it->second > 0) --it->second;
  if (allBehavioursAlive_ > 0) --allBehavioursAlive_;
}

void Runtime::OnActivated(Component& c) {
  if (!c.awakeCalled_) {
    c.awakeCalled_ = true;
    const ObjectHandle handle = c.handle();
    c.Awake();
    // Awake may have destroyed its own object at once (DestroyImmediate): `c` is gone then.
    if (!Object::Resolve(handle)) return;
    if (!c.gameObject_->activeInHierarchy_ || c.destroyCalled_) return;
  }
  if (c.enabledState_ || !c.IsEnabledSelf()) return;
  c.enabledState_ = true;
  if (auto* mb = dynamic_cast<MonoBehaviour*>(&c)) {
    auto& list = updating_[c.descriptor_ ? c.descriptor_->executionOrder : 0];
    c.updateSlot_ = static_cast<int>(list.size());
    list.push_back({mb, c.descriptor_ ? c.descriptor_->frameSteps : std::uint8_t{kEveryFrameStep}});
  }
  c.OnEnable();
  if (!c.started_ && !c.startQueued_ && c.enabledState_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(c.handle());
  }
}

void Runtime::OnDeactivated(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  if (c.updateSlot_ >= 0) {
    auto& list = updating_[c.descriptor_ ? c.descriptor_->executionOrder : 0];
    if (c.updateSlot_ < static_cast<int>(list.size()) && list[c.updateSlot_].behaviour == &c)
      list[c.updateSlot_].behaviour = nullptr;
    c.updateSlot_ = -1;
    updateListDirty_ = true;
  }
  c.OnDisable();
}

void Runtime::CompactUpdateList() {
  if (!updateListDirty_ || iterating_ > 0) return;
  for (auto& [order, list] : updating_) {
    std::erase_if(list, [](const Updating& u) { return u.behaviour == nullptr; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i].behaviour->updateSlot_ = static_cast<int>(i);
  }
  updateListDirty_ = false;
}

template <class F>
void Runtime::ForEachUpdating(std::uint8_t step, F&& f) {
  ++iterating_;
  for (auto& [order, list] : updating_) {
    const std::size_t n = list.size();  // behaviours enabled during the pass wait for their Start
    for (std::size_t i = 0; i < n; ++i) {
      // A behaviour without this step of its own is passed over without reading it.
      if (!(list[i].steps & step)) continue;
      MonoBehaviour* b = list[i].behaviour;
      if (b && b->started_) f(*b);
    }
  }
  --iterating_;
  CompactUpdateList();
}

void Runtime::RunStarts() {
  // Starts queued by a Start run in the same pass; a bound keeps a runaway chain finite.
  // The batch's list is kept, as the queue's: the two trade buffers, and neither is given up.
  // A Start that runs the starts again (a scene built inside it) takes a list of its own.
  std::vector<ObjectHandle> nested;
  std::vector<ObjectHandle>& batch = runningStarts_ ? nested : startBatch_;
  const bool outer = !runningStarts_;
  runningStarts_ = true;
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    batch.swap(pendingStarts_);
    for (auto h : batch) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->enabledState_) continue;
      c->started_ = true;
      c->Start();
    }
    batch.clear();
  }
  if (outer) runningStarts_ = false;
}

void Runtime::QueueDestroy(Object& obj, float delay) {
  // A delayed request does not set the flag, so an immediate one can still follow it. Both entries
  // then stay queued, and the later one finds its handle dead.
  if (obj.pendingDestroy_ && delay <= 0) return;
  if (delay <= 0) obj.pendingDestroy_ = true;
  destroyQueue_.push_back({obj.handle(), time_.time + std::max(0.0f, delay)});
}

void Runtime::FlushDestroyQueue() {
  if (destroyQueue_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroyQueue_) (d.at <= time_.time + 1e-9 ? due : later).push_back(d);
  // The queue is replaced before anything is destroyed, so a Destroy called from OnDestroy lands
  // in it and waits for the next flush.
  destroyQueue_ = std::move(later);
  for (auto& d : due)
    if (Object* o = Object::Resolve(d.handle)) Object::DestroyImmediate(o);
}

std::vector<MonoBehaviour*> Runtime::AllBehaviours() const {
  std::vector<MonoBehaviour*> out;
  for (auto& [order, list] : updating_)
    for (const Updating& u : list)
      if (u.behaviour) out.push_back(u.behaviour);
  return out;
}

void Runtime::BroadcastApplicationPause(bool paused) {
  // Handles rather than pointers, since one behaviour's callback may destroy another that is still
  // to be told.
  std::vector<ObjectHandle> hs;
  for (auto* b : AllBehaviours()) hs.push_back(b->handle());
  for (auto h : hs)
    if (auto* b = static_cast<MonoBehaviour*>(Object::Resolve(h))) b->OnApplicationPause(paused);
}

void Runtime::BroadcastApplicationFocus(bool focused) {
  std::vector<ObjectHandle> hs;
  for (auto* b : AllBehaviours()) hs.push_back(b->handle());
  for (auto h : hs)
    if (auto* b = static_cast<MonoBehaviour*>(Object::Resolve(h))) b->OnApplicationFocus(focused);
}

void Runtime::BroadcastApplicationQuit() {
  std::vector<ObjectHandle> hs;
  for (auto* b : AllBehaviours()) hs.push_back(b->handle());
  for (auto h : hs)
    if (auto* b = static_cast<MonoBehaviour*>(Object::Resolve(h))) b->OnApplicationQuit();
  detail::MarkQuitting();
}

// A copy, so that a subsystem created during a phase (on first use) does not disturb it.
template <class F>
void Runtime::ForEachSubsystem(F&& f) {
  // A pass walks a copy: a subsystem made during it (on first use) joins at the next pass.
  std::vector<Subsystem*> nested;
  std::vector<Subsystem*>& list = subsystemPassDepth_ == 0 ? subsystemPass_ : nested;
  list.assign(orderedSubsystems_.begin(), orderedSubsystems_.end());
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(subsystemPassDepth_);
  for (Subsystem* s : list) f(*s);
}

void Runtime::Frame(double unscaledDt) {
  auto& t = time_;
  if (!(unscaledDt >= 0)) unscaledDt = 0;
  // 1. Time.
  t.unscaledDeltaTime = static_cast<float>(unscaledDt);
  t.deltaTime = static_cast<float>(std::min<double>(unscaledDt, t.maximumDeltaTime) * t.timeScale);
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDt;
  t.realtime += unscaledDt;
  t.smoothDeltaTime += (t.deltaTime - t.smoothDeltaTime) * 0.2f;
  ++t.frameCount;
  MainThreadDispatcher::Drain();
  ForEachSubsystem([](Subsystem& s) { s.BeginFrame(); });

  // 2. Start.
  RunStarts();

  // 3. Physics steps.
  t.accumulator += t.deltaTime;
  while (t.accumulator + 1e-7 >= t.fixedDeltaTime) {
    t.accumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    ForEachUpdating(kFixedUpdateStep, [](MonoBehaviour& b) { b.FixedUpdate(); });
    ForEachSubsystem([&t](Subsystem& s) { s.FixedStep(t.fixedDeltaTime); });
    t.inFixedStep = false;
    routines_.ResumePhysicsStep();
  }
  if (t.accumulator < 0) t.accumulator = 0;

  // 4.-6. Update, routines, LateUpdate.
  ForEachUpdating(kUpdateStep, [](MonoBehaviour& b) { b.Update(); });
  routines_.ResumeFrame();
  ForEachUpdating(kLateUpdateStep, [](MonoBehaviour& b) { b.LateUpdate(); });

  // 7. Render.
  ForEachSubsystem([](Subsystem& s) { s.Render(); });

  // 8. End of frame.
  ForEachSubsystem([](Subsystem& s) { s.EndFrame(); });
  FlushDestroyQueue();
  if (pendingScene_) AdoptScene(std::move(pendingScene_));
  if (Application::IsQuitRequested() && !Application::isQuitting()) BroadcastApplicationQuit();
  frameEnded_.Invoke();
}

}  // namespace engine
