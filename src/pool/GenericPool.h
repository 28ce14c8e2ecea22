#pragma once
// A pool of ready copies of one template: copies are made once when the template has loaded,
// handed out inactive, and put back (reset to the template's pose and settings) when their
// owner or the copy itself is done with them. A pool that runs dry makes one more copy.
//
// T1 is the pooled component type, T2 the concrete pool (for the typed registry lookup).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/ApplicationManager.h"
#include "pool/ColliderHelper.h"
#include "helper/CoroutineHelper.h"
#include "pool/PoolType.h"

namespace Tavo::HyperCasualGame::Pool {

template <class T1, class T2>
class GenericPool : public engine::MonoBehaviour {
 public:
  using Map = std::map<Pool::PoolType, engine::Ref<T2>>;

  Pool::PoolType PoolType() const { return poolType; }
  int Size() const { return size; }
  std::size_t FreeCount() const { return freeList.size(); }
  std::size_t UsedCount() const { return usedList.size(); }
  T1* Prefab() const { return prefab.get(); }

  static T2* GetPool(Pool::PoolType type, const Map& map) {
    if (map.empty()) return nullptr;
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second.get();
  }

  // An idle copy, still inactive and under the pool.
  T1* Get() {
    if (freeList.empty()) {
      T1* made = MakeCopy();
      if (!made) return nullptr;
      freeList.push_back(made);
      made->gameObject().SetActive(false);
    }
    engine::Ref<T1> copy = freeList.back();
    freeList.pop_back();
    usedList.push_back(copy);
    return copy.get();
  }

  void ReturnObject(T1* pooledObject) {
    if (Tavo::Helper::ApplicationManager::IsQuit() || !pooledObject) return;
    // Deactivating a copy below runs its own return again; that second call stops here.
    if (IndexOf(freeList, pooledObject) >= 0) return;
    if (int i = IndexOf(usedList, pooledObject); i >= 0) usedList.erase(usedList.begin() + i);
    freeList.push_back(pooledObject);

    ResetTransform(*pooledObject);
    ResetColliderAndRigidbody(pooledObject->transform());

    engine::Ref<T1> copy(pooledObject);
    engine::Ref<GenericPool> self(this);
    // A copy that is being switched off (by itself or with its parent) is not re-parented in
    // the middle of that switch; it moves home in the next frame instead. The planned step is
    // dropped when the copy has been handed out again by then.
    if (pooledObject->gameObject().activeInHierarchy()) {
      SetToDefaultObjectParent(pooledObject);
      Helper::CoroutineHelper::WaitNextFrame([copy, self]() {
        if (copy && self && self->IsIdle(copy.get())) copy->gameObject().SetActive(false);
      });
    } else {
      Helper::CoroutineHelper::WaitNextFrame([copy, self]() {
        if (copy && self && self->IsIdle(copy.get())) self->SetToDefaultObjectParent(copy.get());
      });
    }
    pooledObject->gameObject().SetActive(false);
  }

  void ReturnAllObjects() {
    while (!usedList.empty()) {
      engine::Ref<T1> first = usedList.front();
      ReturnObject(first.get());
      // A return that is ignored (a destroyed copy, or while quitting) must still let go.
      if (!usedList.empty() && usedList.front().handle() == first.handle()) usedList.erase(usedList.begin());
    }
  }

  void SetToDefaultObjectParent(T1* pooledObject) {
    if (pooledObject && pooledObject->transform().parent() != &transform())
      pooledObject->transform().SetParent(&transform(), true);
  }

  engine::Transform& ResetTransform(T1& pooledObject) {
    if (prefab) ResetTransformChildRecursive(prefab->transform(), pooledObject.transform(), true);
    ResetRigidbody(pooledObject.transform());
    return pooledObject.transform();
  }

  void ResetTransform(const engine::Transform& sourceTrans, engine::Transform& toResetTrans) {
    ResetPose(sourceTrans, toResetTrans);
    toResetTrans.gameObject().SetActive(sourceTrans.gameObject().activeSelf());
  }

  void ResetTransformChildRecursive(const engine::Transform& sourceTrans, engine::Transform& toResetTrans) {
    ResetTransformChildRecursive(sourceTrans, toResetTrans, false);
  }

  void ResetRigidbody(engine::Transform& toResetTrans) {
    // Bodies under children that are switched off keep no motion either.
    for (auto* body : toResetTrans.GetComponentsInChildren<engine::Rigidbody>(true)) {
      body->SetVelocity(engine::Vector3::zero);
      body->SetAngularVelocity(engine::Vector3::zero);
    }
  }

  void ResetColliderAndRigidbody(engine::Transform& pooledObjectTransform) {
    if (prefabCollider)
      if (auto* col = pooledObjectTransform.GetComponentInChildren<engine::Collider>(true))
        Pool::ColliderHelper::CopyValueOnto(*prefabCollider, *col);
    if (prefabRgBody)
      if (auto* body = pooledObjectTransform.GetComponentInChildren<engine::Rigidbody>(true))
        Pool::ColliderHelper::CopyValueOnto(*prefabRgBody, *body);
  }

  void Print() const {
    engine::Log::Info("<color=red>[Prefab]</color> " + TemplateName() + " <color=red>[Size]</color> " +
                      std::to_string(size) + " <color=red>[Free]</color> " + std::to_string(freeList.size()) +
                      " <color=red>[Used]</color> " + std::to_string(usedList.size()));
  }

  void OnLoadDone(engine::GameObject* loaded) {
    loading = false;
    if (!loaded) return;  // the pool grows one copy at a time on demand instead
    T1* component = loaded->GetComponent<T1>();
    if (!component) {
      engine::Log::Info("Prefab does not have the right component attached.");
      return;
    }
    prefab = component;
    loadedTemplate = loaded;
    TakePrefabParts();
    for (int i = 0; i < size; ++i) {
      T1* made = MakeCopy();
      if (!made) break;
      // Listed before it is switched off, so that its own return on deactivation is a no-op.
      freeList.push_back(made);
      made->gameObject().SetActive(false);
    }
    // Every copy can be out at once without the list growing in play.
    usedList.reserve(freeList.size());
  }

  void OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) { ReturnAllObjects(); }

  // Whether a copy sits idle in this pool.
  bool IsIdle(const T1* pooledObject) const { return IndexOf(freeList, pooledObject) >= 0; }
  bool IsHandedOut(const T1* pooledObject) const { return IndexOf(usedList, pooledObject) >= 0; }

  template <class TI>
  static void Reflect(TI& t) {
    t.Field("prefab", &GenericPool::prefab)
        .Field("assetReference", &GenericPool::assetReference)
        .Field("poolType", &GenericPool::poolType)
        .Field("size", &GenericPool::size);
  }

  void DumpState(nlohmann::json& out) const override {
    out["poolType"] = static_cast<int>(poolType);
    out["size"] = size;
    out["free"] = freeList.size();
    out["used"] = usedList.size();
    out["loaded"] = static_cast<bool>(prefab);
  }

 protected:
  void Awake() override {
    TakePrefabParts();
    if (!assetReference.key().empty()) {
      loading = true;
      engine::Ref<GenericPool> self(this);
      engine::AsyncLoader::LoadAsync<engine::GameObject>(assetReference.key(), [self](engine::GameObject* loaded) {
        if (self) self->OnLoadDone(loaded);
      });
    }
    sceneLoadedToken = engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
  }

  void OnDestroy() override {
    // The pool goes with its scene; a handler left behind would call into freed memory.
    engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken);
  }

  engine::Ref<T1> prefab;
  engine::AssetRef<engine::GameObject> assetReference;
  Pool::PoolType poolType = Pool::PoolType::None;
  int size = 20;
  std::vector<engine::Ref<T1>> freeList;
  std::vector<engine::Ref<T1>> usedList;
  engine::Ref<engine::Collider> prefabCollider;
  engine::Ref<engine::Rigidbody> prefabRgBody;

 private:
  static int IndexOf(const std::vector<engine::Ref<T1>>& list, const T1* obj) {
    if (!obj) return -1;
    const auto h = obj->handle();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].handle() == h) return static_cast<int>(i);
    return -1;
  }

  void TakePrefabParts() {
    if (!prefab) return;
    if (!prefabCollider) prefabCollider = prefab->template GetComponentInChildren<engine::Collider>(true);
    if (!prefabRgBody) prefabRgBody = prefab->template GetComponentInChildren<engine::Rigidbody>(true);
  }

  // The template the copies come from: the loaded one, or the registry's at once while the
  // load is still on its way.
  engine::GameObject* TemplateObject() {
    if (loadedTemplate) return loadedTemplate.get();
    if (prefab) return &prefab->gameObject();
    if (assetReference.key().empty()) return nullptr;
    return engine::Assets::Template(assetReference.key());
  }

  T1* MakeCopy() {
    engine::GameObject* source = TemplateObject();
    if (!source) return nullptr;
    engine::GameObject& copy = engine::Object::Instantiate(*source, &transform(), false);
    T1* component = copy.GetComponent<T1>();
    // A template without the pooled component makes nothing the pool could hand out.
    if (!component) engine::Object::DestroyImmediate(&copy);
    return component;
  }

  std::string TemplateName() const {
    if (prefab) return prefab->gameObject().name();
    return assetReference.key();
  }

  static void ResetPose(const engine::Transform& source, engine::Transform& target) {
    target.SetLocalPositionAndRotation(source.localPosition(), source.localRotation());
    target.SetPositionAndRotation(source.position(), source.rotation());
  }

  void ResetTransformChildRecursive(const engine::Transform& source, engine::Transform& target, bool isRoot) {
    // The root's own active flag is left alone: the return switches the copy off anyway, and
    // switching it on from inside its own deactivation would wake it for nothing.
    if (isRoot) ResetPose(source, target);
    else ResetTransform(source, target);
    const int sourceChildren = source.childCount();
    const int targetChildren = target.childCount();
    for (int i = 0; i < sourceChildren; ++i) {
      const engine::Transform& sc = source.GetChild(i);
      for (int k = 0; k < targetChildren; ++k) {
        engine::Transform& tc = target.GetChild(k);
        if (tc.gameObject().name() == sc.gameObject().name()) {
          ResetTransformChildRecursive(sc, tc, false);
          break;
        }
      }
    }
  }

  engine::Ref<engine::GameObject> loadedTemplate;
  engine::EventToken sceneLoadedToken = 0;
  bool loading = false;
};

}  // namespace Tavo::HyperCasualGame::Pool
