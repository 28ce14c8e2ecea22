/*
 * Holds the static physics interface: settings live in one process-wide record, and queries go to
 * the current PhysicsWorld. Changing gravity or the layer matrix raises a version number, which
 * the world compares at its next sync, so no world needs to exist when a setting is made. Queries
 * without a world return no hit or an empty list, and the trigger setting is handed over with each
 * query.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

namespace physics_detail {
PhysicsSettings& Settings() {
  static PhysicsSettings settings;
  return settings;
}
}  // namespace physics_detail

using physics_detail::Settings;

namespace {
// Keeps layer numbers within the 32 matrix rows and the bits of a mask; anything else is logged
// and refused.
bool ValidLayer(int layer) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error("Physics: layer numbers must be between 0 and 31, not " + std::to_string(layer));
  return false;
}
}  // namespace

Vector3 Physics::gravity() { return Settings().gravity; }

void Physics::SetGravity(const Vector3& g) {
  Settings().gravity = g;
  ++Settings().version;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  auto& s = Settings();
  // Both halves of the matrix are set so that either order of lookup agrees: ignoring 3 and 5 sets
  // bit 5 of row 3 and bit 3 of row 5.
  auto set = [&](int a, int b) {
    if (ignore) s.ignore[static_cast<std::size_t>(a)] |= 1u << b;
    else s.ignore[static_cast<std::size_t>(a)] &= ~(1u << b);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  ++s.version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return Settings().Ignored(layer1, layer2);
}

int Physics::GetLayerCollisionMask(int layer) { return ValidLayer(layer) ? Settings().RowMask(layer) : 0; }

bool Physics::queriesHitTriggers() { return Settings().queriesHitTriggers; }
// No version change is needed, as queries read this value when they run.
void Physics::SetQueriesHitTriggers(bool hit) { Settings().queriesHitTriggers = hit; }

void Physics::ResetSettings() {
  // The version carries on from the old one; going back to the default could match what a world
  // has applied and hide the reset.
  unsigned version = Settings().version;
  Settings() = physics_detail::PhysicsSettings{};
  Settings().version = version + 1;
}

unsigned Physics::settingsVersion() { return Settings().version; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers(), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  // Cleared first, so a miss leaves no values of an earlier query.
  hit = {};
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers(), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return {};
  return w->RaycastAll(origin, direction, maxDistance, layerMask, queriesHitTriggers());
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
  hit = {};
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, maxDistance, layerMask, queriesHitTriggers(), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return {};
  return w->OverlapSphere(position, radius, layerMask, queriesHitTriggers());
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask) {
  return !OverlapSphere(position, radius, layerMask).empty();
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace engine
