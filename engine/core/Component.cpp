#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
  if (!countedAsBehaviour_) return;
  if (auto* rt = Runtime::CurrentOrNull()) rt->NoteBehaviourGone(descriptor_ ? descriptor_->executionOrder : 0);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::IsActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy() && IsEnabledSelf() && !gameObject_->destroying_;
}

void Component::DumpState(nlohmann::json&) const {}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  auto* rt = Runtime::CurrentOrNull();
  // While the object is inactive only the flag is stored; GameObject::UpdateActiveInHierarchy
  // hands the component to the runtime when the object next becomes active.
  if (!rt || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) rt->OnActivated(*this);
  else rt->OnDeactivated(*this);
}

}  // namespace engine
