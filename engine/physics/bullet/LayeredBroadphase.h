#pragma once
// A broadphase that keeps one bounding-volume tree per layer, and one for objects whose
// colliders span several layers. A moved proxy is only tested against the trees of the layers
// its mask admits, so pairs that the layer matrix rules out are never walked at all: a swarm of
// bodies on a layer that ignores itself costs nothing among its own members, where one shared
// tree would visit every pair of the swarm each step only for the filter to drop it.
//
// Static proxies (colliders without a body) sit in separate fixed trees, never tested against
// each other. Pairs are kept while the fattened volumes overlap, as Bullet's own dbvt
// broadphase does.
#include <array>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics_detail {

class LayeredBroadphase : public btBroadphaseInterface {
 public:
  static constexpr int kLayers = 32;
  static constexpr int kMixed = kLayers;  // the tree of proxies on several layers

  LayeredBroadphase();
  ~LayeredBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return cache_.get(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return cache_.get(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  // Decides whether a proxy is fixed (never tested against other fixed proxies). Called at
  // creation with the proxy's client object.
  using IsFixedFn = bool (*)(const void* clientObject);
  void SetIsFixed(IsFixedFn fn) { isFixed_ = fn; }

  // Rays and box queries only visit the trees of layers in this mask (all by default).
  void SetQueryLayerMask(int mask) { queryMask_ = static_cast<unsigned>(mask); }

  // Tests every proxy again at the next pair update (after the layer matrix changed).
  void MarkAllMoved();

  // A query between steps sees objects that code moved since the last step at their current
  // boxes (given here) without the trees taking them in: only the step changes the trees, so a
  // query leaves the step exactly as it would have been. The next refresh of the proxy
  // (setAabb) or pair update ends it.
  void MarkStale(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  static bool IsStale(const btBroadphaseProxy* proxy) {
    return proxy && static_cast<const Proxy*>(proxy)->stale;
  }

  int proxyCount() const { return proxyCount_; }

 private:
  struct Proxy : btBroadphaseProxy {
    btDbvtNode* leaf = nullptr;
    int tree = 0;
    bool fixed = false;
    bool queued = false;  // in moved_
    bool stale = false;   // moved since the tree last saw it; the current box below
    bool listed = false;  // in stale_
    btVector3 staleMin{0, 0, 0}, staleMax{0, 0, 0};
  };
  static int TreeOf(int group);
  btDbvt& TreeFor(const Proxy& p) { return p.fixed ? fixed_[p.tree] : moving_[p.tree]; }
  void Queue(Proxy* p);
  bool Queried(const Proxy& p) const { return p.tree == kMixed || (queryMask_ & (1u << p.tree)); }

  std::array<btDbvt, kLayers + 1> moving_;
  std::array<btDbvt, kLayers + 1> fixed_;
  std::unique_ptr<btHashedOverlappingPairCache> cache_;
  std::vector<Proxy*> moved_;
  std::vector<Proxy*> stale_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  IsFixedFn isFixed_ = nullptr;
  unsigned queryMask_ = ~0u;
  int proxyCount_ = 0;
  bool needCleanup_ = false;
};

}  // namespace engine::physics_detail
