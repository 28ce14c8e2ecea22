#include "stage/OnTagContactSpawnObjectAdd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "helper/CoroutineHelper.h"
#include "helper/MathHelper.h"
#include "pool/SpawnablePool.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactSpawnObjectAdd)

namespace Tavo::HyperCasualGame::Stage {

void OnTagContactSpawnObjectAdd::Contact(engine::GameObject& go) {
  if (!Passes(go) || totalSpawn <= 0) return;
  Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(poolType);
  if (!pool) return;
  for (int i = 0; i < totalSpawn; ++i) {
    // The offset spans -1 to 1 in x and -1 to 0 in y, with none in z: a toucher at (0, 5, 20) gets
    // objects at x -1 to 1, y 4 to 5 and z 20.
    engine::Vector3 position = go.transform().position() +
                               Tavo::Helper::MathHelper::RandomVector(engine::Vector3(-1, -1, 0), engine::Vector3(1, 0, 0));
    Pool::SpawnableObject* spawned = pool->SpawnOut(position);
    // A spawn that yields nothing costs just this one object; the loop still tries the others.
    if (!spawned) continue;
    spawned->transform().SetRotation(engine::Random::rotationUniform());
    if (auto* collider = spawned->GetComponentInChildren<engine::Collider>()) {
      collider->SetEnabled(false);
      // The callback runs after the wait, when the collider may be gone, so it holds a reference
      // it can test.
      engine::Ref<engine::Collider> ref(collider);
      Tavo::Helper::CoroutineHelper::WaitFor(1.5f, [ref] {
        if (ref) ref->SetEnabled(true);
      });
    }
    if (auto* body = spawned->GetComponentInChildren<engine::Rigidbody>()) body->SetMass(0.0f);
  }
}

}  // namespace Tavo::HyperCasualGame::Stage
