/*
 * Compares an entering collider's tag with the configured one and registers the type; both
 * outcomes change nothing.
 */
#include "stage/CoinCountTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::CoinCountTrigger)

namespace Tavo::HyperCasualGame::Stage {

void CoinCountTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(onHitTagName)) return;
}

}  // namespace Tavo::HyperCasualGame::Stage
