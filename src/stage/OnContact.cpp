#include "stage/OnContact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnContact)

namespace Tavo::HyperCasualGame::Stage {

void OnContact::OnCollisionEnter(engine::Collision& collision) {
  // Contacts found in the same physics step still arrive after an earlier one switched the
  // item off; a spent item takes no more.
  if (contactType != ContactType::Collision || !gameObject().activeInHierarchy()) return;
  Contact(collision.gameObject());
}

void OnContact::OnTriggerEnter(engine::Collider& other) {
  if (contactType != ContactType::Trigger || !gameObject().activeInHierarchy()) return;
  Contact(other.gameObject());
}

void OnContact::Contact(engine::GameObject&) {}

bool OnContact::PassesFilter(const engine::GameObject& go, const std::string& onHitTagName,
                             std::uint32_t onHitLayerMask) {
  if (!onHitTagName.empty() && !go.CompareTag(onHitTagName)) return false;
  const int layer = go.layer();
  return layer >= 0 && layer < 32 && (onHitLayerMask & (1u << layer)) != 0;
}

}  // namespace Tavo::HyperCasualGame::Stage
