#pragma once
// A plain Bullet world set up as a careful Bullet user would for a swarm of spheres among
// static boxes, the twin the engine's own figures are set against:
// - the broadphase is one of Bullet's two stock ones, each benchmark run with both: the dynamic
//   AABB tree (`btDbvtBroadphase`, Bullet's default) and sweep-and-prune (`bt32BitAxisSweep3`),
//   which suits a world of known bounds whose objects move a little each step, as here;
// - group/mask filters from the layer matrix, so that no pair the game ignores is made;
// - Bullet's analytic sphere-box test instead of the default configuration's GJK;
// - the bounding boxes of static objects not recomputed each step (`setForceUpdateAllAabbs`,
//   on by default, recomputes every object's box; a static object's never changes, and one
//   that is moved by hand gets its box updated where it is moved).
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace bench {

enum class Broadphase { Dbvt, SweepAndPrune };

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  // `low` and `high` bound everything that will ever be in the world (sweep-and-prune
  // quantises positions within them); `objects` is how many there will be at most.
  BareWorld(Broadphase kind, const btVector3& low, const btVector3& high, int objects) {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    if (kind == Broadphase::Dbvt) broadphase = std::make_unique<btDbvtBroadphase>();
    else broadphase = std::make_unique<bt32BitAxisSweep3>(low, high, static_cast<unsigned>(objects + 16));
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &configuration);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(false);
  }
  int pairCount() { return broadphase->getOverlappingPairCache()->getNumOverlappingPairs(); }
};

}  // namespace bench
