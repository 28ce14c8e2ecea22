#include "engine/physics/bullet/LayeredBroadphase.h"

#include <algorithm>
#include <bit>

namespace engine::physics_detail {

namespace {

// As Bullet's dbvt broadphase: leaves are fattened so that small moves do not touch the tree,
// and stretched along the last move, here over six steps: a swarm riding the track at speed
// then goes back into the tree every sixth step rather than every third.
constexpr btScalar kMargin = btScalar(0.05);
constexpr btScalar kPredictedSteps = btScalar(6);
constexpr btScalar kMaxPredicted = btScalar(0.5);

// Turns each leaf met in a tree walk into a candidate pair. The queued proxy also meets its own
// leaf, hence the test against self. When two queued proxies find each other, the cache returns
// the pair it already has.
struct PairCollector : btDbvt::ICollide {
  btOverlappingPairCache* cache;
  btBroadphaseProxy* self;
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != self) cache->addOverlappingPair(self, other);
  }
};

// Queries skip the leaves of stale proxies: those are visited at their current boxes.
struct RayTester : btDbvt::ICollide {
  btBroadphaseRayCallback* callback;
  void Process(const btDbvtNode* leaf) override {
    auto* p = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!LayeredBroadphase::IsStale(p)) callback->process(p);
  }
};

struct AabbTester : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback;
  void Process(const btDbvtNode* leaf) override {
    auto* p = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!LayeredBroadphase::IsStale(p)) callback->process(p);
  }
};

}  // namespace

LayeredBroadphase::LayeredBroadphase() : cache_(std::make_unique<btHashedOverlappingPairCache>()) {
  // A leaf that outgrew its volume goes back in near where it was, not from the root: moving
  // bodies move a little at a time, and the tree is tidied a pass per step.
  for (auto& t : moving_) t.m_lkhd = 4;
}

LayeredBroadphase::~LayeredBroadphase() {
  // The world removes its objects before the broadphase goes; anything left is freed here.
  auto freeTree = [](btDbvt& tree) {
    struct Collect : btDbvt::ICollide {
      std::vector<Proxy*> out;
      void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<Proxy*>(leaf->data)); }
    } collect;
    // Leaves are gathered first and the proxies deleted after the walk. The tree nodes themselves
    // belong to the btDbvt and go with it.
    if (tree.m_root) btDbvt::enumLeaves(tree.m_root, collect);
    for (Proxy* p : collect.out) delete p;
  };
  for (auto& t : moving_) freeTree(t);
  for (auto& t : fixed_) freeTree(t);
}

// A group with exactly one bit set names its layer: 8 gives tree 3. A group of 12 has two bits and
// goes to the mixed tree, as does 0. The unsigned cast keeps bit 31 usable.
int LayeredBroadphase::TreeOf(int group) {
  auto g = static_cast<unsigned>(group);
  if (g != 0 && (g & (g - 1)) == 0) return std::countr_zero(g);
  return kMixed;
}

// The flag keeps a proxy in moved_ at most once, however often it moves between two updates.
void LayeredBroadphase::Queue(Proxy* p) {
  if (p->queued) return;
  p->queued = true;
  moved_.push_back(p);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
  // Shared by every instance. The pair cache hashes and orders pairs by this id, so two live
  // proxies must not have the same one.
  static int nextId = 1;
  auto* p = new Proxy();
  p->m_clientObject = userPtr;
  p->m_collisionFilterGroup = collisionFilterGroup;
  p->m_collisionFilterMask = collisionFilterMask;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  p->m_uniqueId = nextId++;
  p->tree = TreeOf(collisionFilterGroup);
  p->fixed = isFixed_ && isFixed_(userPtr);
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  p->leaf = TreeFor(*p).insert(volume, p);
  ++proxyCount_;
  Queue(p);
  return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  TreeFor(*p).remove(p->leaf);
  cache_->removeOverlappingPairsContainingProxy(p, dispatcher);
  if (p->listed) stale_.erase(std::find(stale_.begin(), stale_.end(), p));
  if (p->queued) {
    auto it = std::find(moved_.begin(), moved_.end(), p);
    if (it != moved_.end()) {
      *it = moved_.back();
      moved_.pop_back();
    }
  }
  delete p;
  --proxyCount_;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
  auto* p = static_cast<Proxy*>(proxy);
  p->stale = false;
  const btVector3 delta = aabbMin - p->m_aabbMin;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (p->leaf->volume.Contain(volume)) return;
  // Stretch the leaf along the last move, so a body in steady motion touches the tree every few
  // steps rather than every step. A teleport gets no stretch.
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  if (delta.length2() < kMaxPredicted * kMaxPredicted) volume.SignedExpand(delta * kPredictedSteps);
  TreeFor(*p).update(p->leaf, volume);
  Queue(p);
  needCleanup_ = true;
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::MarkStale(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
  auto* p = static_cast<Proxy*>(proxy);
  p->stale = true;
  p->staleMin = aabbMin;
  p->staleMax = aabbMax;
  if (!p->listed) {
    p->listed = true;
    stale_.push_back(p);
  }
}

void LayeredBroadphase::MarkAllMoved() {
  struct Collect : btDbvt::ICollide {
    LayeredBroadphase* self;
    void Process(const btDbvtNode* leaf) override { self->Queue(static_cast<Proxy*>(leaf->data)); }
  } collect;
  // The leaves do not change here. Queueing finds pairs that the filter now admits, and the
  // cleanup flag drops those it no longer does.
  collect.self = this;
  for (auto& t : moving_)
    if (t.m_root) btDbvt::enumLeaves(t.m_root, collect);
  for (auto& t : fixed_)
    if (t.m_root) btDbvt::enumLeaves(t.m_root, collect);
  needCleanup_ = true;
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // By now the step has refreshed every proxy whose object moved; the boxes that queries noted
  // are done with.
  for (Proxy* p : stale_) p->stale = p->listed = false;
  stale_.clear();
  unsigned movingUsed = 0, fixedUsed = 0;
  for (int i = 0; i < kLayers; ++i) {
    if (moving_[i].m_root) movingUsed |= 1u << i;
    if (fixed_[i].m_root) fixedUsed |= 1u << i;
  }
  for (int i = 0; i <= kLayers; ++i)
    if (moving_[i].m_root) moving_[i].optimizeIncremental(1);

  PairCollector collector;
  collector.cache = cache_.get();
  for (Proxy* p : moved_) {
    p->queued = false;
    collector.self = p;
    const btDbvtVolume& volume = p->leaf->volume;
    const auto mask = static_cast<unsigned>(p->m_collisionFilterMask);
    if (mask == 0) continue;
    for (unsigned bits = mask & movingUsed; bits; bits &= bits - 1) {
      int j = std::countr_zero(bits);
      moving_[j].collideTV(moving_[j].m_root, volume, collector);
    }
    if (moving_[kMixed].m_root) moving_[kMixed].collideTV(moving_[kMixed].m_root, volume, collector);
    if (p->fixed) continue;  // fixed against fixed never makes a pair
    for (unsigned bits = mask & fixedUsed; bits; bits &= bits - 1) {
      int j = std::countr_zero(bits);
      fixed_[j].collideTV(fixed_[j].m_root, volume, collector);
    }
    if (fixed_[kMixed].m_root) fixed_[kMixed].collideTV(fixed_[kMixed].m_root, volume, collector);
  }
  moved_.clear();

  if (!needCleanup_) return;
  needCleanup_ = false;
  // Pairs whose fattened volumes came apart, or that the filter no longer admits. Walking from
  // the end keeps the swap-with-last removal from skipping a pair.
  btBroadphasePairArray& pairs = cache_->getOverlappingPairArray();
  for (int i = pairs.size() - 1; i >= 0; --i) {
    if (i >= pairs.size()) continue;
    btBroadphasePair& pair = pairs[i];
    auto* a = static_cast<Proxy*>(pair.m_pProxy0);
    auto* b = static_cast<Proxy*>(pair.m_pProxy1);
    if (!Intersect(a->leaf->volume, b->leaf->volume) || !cache_->needsBroadphaseCollision(a, b))
      cache_->removeOverlappingPair(a, b, dispatcher);
  }
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayTester tester;
  tester.callback = &rayCallback;
  auto visit = [&](btDbvt& tree) {
    if (!tree.m_root) return;
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
  };
  for (int i = 0; i <= kLayers; ++i) {
    if (i < kLayers && !(queryMask_ & (1u << i))) continue;
    visit(moving_[i]);
    visit(fixed_[i]);
  }
  for (Proxy* p : stale_)
    if (p->stale && Queried(*p)) rayCallback.process(p);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  AabbTester tester;
  tester.callback = &callback;
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int i = 0; i <= kLayers; ++i) {
    if (i < kLayers && !(queryMask_ & (1u << i))) continue;
    if (moving_[i].m_root) moving_[i].collideTV(moving_[i].m_root, volume, tester);
    if (fixed_[i].m_root) fixed_[i].collideTV(fixed_[i].m_root, volume, tester);
  }
  for (Proxy* p : stale_)
    if (p->stale && Queried(*p) && TestAabbAgainstAabb2(p->staleMin, p->staleMax, aabbMin, aabbMax)) callback.process(p);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtVolume bounds;
  bool any = false;
  auto add = [&](const btDbvt& tree) {
    if (!tree.m_root) return;
    if (!any) bounds = tree.m_root->volume;
    else Merge(bounds, tree.m_root->volume, bounds);
    any = true;
  };
  for (auto& t : moving_) add(t);
  for (auto& t : fixed_) add(t);
  for (const Proxy* p : stale_) {
    if (!p->stale) continue;
    const btDbvtVolume box = btDbvtVolume::FromMM(p->staleMin, p->staleMax);
    if (!any) bounds = box;
    else Merge(bounds, box, bounds);
    any = true;
  }
  if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace engine::physics_detail
