/*
 * Finds the object and transform on the other side of a contact; without a body, collider_ must be
 * set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& Collision::gameObject() const { return rigidbody_ ? rigidbody_->gameObject() : collider_->gameObject(); }

Transform& Collision::transform() const { return gameObject().transform(); }

}  // namespace engine
