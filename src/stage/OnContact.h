#pragma once
// Base of everything on a stage that reacts to being touched. A handler answers either the
// start of a collision or the start of a trigger contact, as its template says, and hands the
// other object to Contact.
#include <cstdint>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/ContactType.h"

namespace Tavo::HyperCasualGame::Stage {

class OnContact : public engine::MonoBehaviour {
 public:
  HyperCasualGame::Stage::ContactType ContactType() const { return contactType; }

  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  virtual void Contact(engine::GameObject& go);

  // The tag and layer filter of the handlers that have one: the tag when one is named, and the
  // bit of the object's layer in the mask (an empty mask lets nothing through).
  static bool PassesFilter(const engine::GameObject& go, const std::string& onHitTagName,
                           std::uint32_t onHitLayerMask);

  template <class T>
  static void Reflect(T& t) {
    t.Field("contactType", &OnContact::contactType);
  }

 protected:
  HyperCasualGame::Stage::ContactType contactType = HyperCasualGame::Stage::ContactType::Collision;
};

}  // namespace Tavo::HyperCasualGame::Stage
