#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Builds translation * rotation * scale without matrix products: scaling the rotation's columns
// applies scale first, along the object's own axes. The glm::quat constructor takes w first.
glm::mat4 TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
  glm::mat4 m = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
  return m;
}
}  // namespace

void Transform::MarkDirty() {
  // Set before the early return, so a move made after SetHasChanged(false) is flagged even while
  // the cache is still dirty.
  hasChanged_ = true;
  if (dirty_) return;  // the subtree below a dirty transform is dirty already
  dirty_ = true;
  // Counts clean-to-dirty changes: several writes with no world read between them share one bump.
  ++worldVersion_;
  for (auto& child : gameObject().children_) child->transform_->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  GameObject* p = gameObject().parent_;
  glm::mat4 local = TRS(localPosition_, localRotation_, localScale_);
  if (p) {
    const Transform& pt = *p->transform_;
    pt.UpdateWorld();
    localToWorld_ = pt.localToWorld_ * local;
    // The rotation is cached separately because the matrix columns also carry scale and, under
    // uneven parent scale, shear.
    worldRotation_ = pt.worldRotation_ * localRotation_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  MarkDirty();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return {localToWorld_[3].x, localToWorld_[3].y, localToWorld_[3].z};
}

// The parent's inverse matrix undoes its scale too: under an unrotated parent at x = 10 with scale
// 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(const Vector3& p) {
  GameObject* parent = gameObject().parent_;
  SetLocalPosition(parent ? parent->transform_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  GameObject* parent = gameObject().parent_;
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? Quaternion::Inverse(parent->transform_->rotation()) * q : q);
}

// Writes both parts before a single MarkDirty. Only the parent's pose is read, so the half-written
// local pose is never used.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  GameObject* parent = gameObject().parent_;
  if (parent) {
    const Transform& pt = *parent->transform_;
    localPosition_ = pt.InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(pt.rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.normalized();
  }
  MarkDirty();
}

// Removing the world rotation from the matrix leaves the scale on the diagonal. Shear from a
// rotated child under uneven parent scale lands off the diagonal and is dropped, so the result is
// then approximate.
Vector3 Transform::lossyScale() const {
  UpdateWorld();
  // Scale as seen along the object's own axes.
  glm::mat4 unrot = glm::mat4_cast(glm::inverse(glm::quat(worldRotation_.w, worldRotation_.x, worldRotation_.y, worldRotation_.z))) * localToWorld_;
  return {unrot[0].x, unrot[1].y, unrot[2].z};
}

void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f, Vector3::up)); }
// Replaces the whole rotation with the one that carries the world up axis to u; the earlier
// heading is not kept.
void Transform::SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
void Transform::SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

// In Self space the offset is rotated but not scaled, so its length stays in world units whatever
// the object's scale.
void Transform::Translate(const Vector3& t, Space relativeTo) {
  if (relativeTo == Space::World) SetPosition(position() + t);
  else SetPosition(position() + TransformDirection(t));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Turns the offset from the pivot and the object by the same rotation: half a turn about y around
// x = 1 takes an object from x = 3 to x = -1.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  Vector3 p = position();
  SetPositionAndRotation(point + q * (p - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  UpdateWorld();
  glm::vec4 r = localToWorld_ * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  UpdateWorld();
  glm::vec4 r = glm::inverse(localToWorld_) * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
  UpdateWorld();
  // With w = 0 the translation drops out while rotation and scale still apply; TransformDirection
  // applies rotation alone.
  glm::vec4 r = localToWorld_ * glm::vec4(v.x, v.y, v.z, 0.0f);
  return {r.x, r.y, r.z};
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  UpdateWorld();
  glm::vec4 r = glm::inverse(localToWorld_) * glm::vec4(v.x, v.y, v.z, 0.0f);
  return {r.x, r.y, r.z};
}

// The reference points at the cache, so a later move followed by a world read changes what the
// caller sees.
const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == self.parent_) return;
  for (GameObject* a = target; a; a = a->parent_)
    if (a == &self) return;  // cannot become a child of its own subtree
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned;
  if (self.parent_) {
    auto& siblings = self.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &self; });
    owned = std::move(*it);
    siblings.erase(it);
  } else if (self.scene_) {
    owned = self.scene_->RemoveRoot(&self);
  }
  if (!owned) return;  // an object nobody owns cannot be moved
  self.parent_ = target;
  GameObject::NoteHierarchyChange();
  if (target) {
    target->children_.push_back(std::move(owned));
    self.SetSceneRecursive(target->scene_);
  } else {
    Scene* scene = self.scene_;
    scene->AddRoot(std::move(owned));
  }
  dirty_ = false;  // force the subtree mark below
  MarkDirty();
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    if (target) {
      Vector3 ps = target->transform_->lossyScale();
      auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
      SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    } else {
      SetLocalScale(worldScale);
    }
  }
  self.UpdateActiveInHierarchy();
}

Transform& Transform::root() const {
  const GameObject* go = &gameObject();
  while (go->parent_) go = go->parent_;
  return *go->transform_;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

// A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as for
// one past the end.
Transform& Transform::GetChild(int index) const { return *gameObject().children_.at(static_cast<std::size_t>(index))->transform_; }

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// An empty path yields this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* current = &gameObject();
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name() == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current->transform_;
}

int Transform::GetSiblingIndex() const {
  const GameObject& self = gameObject();
  if (self.parent_) {
    auto& s = self.parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i].get() == &self) return static_cast<int>(i);
  } else if (self.scene_) {
    auto& s = self.scene_->roots_;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i].get() == &self) return static_cast<int>(i);
  }
  return 0;
}

// Counts this object too. Without parent or scene it gives 1, so SetAsLastSibling then asks for
// index 0.
int Transform::childCountOfParentList() const {
  const GameObject& self = gameObject();
  if (self.parent_) return static_cast<int>(self.parent_->children_.size());
  return self.scene_ ? static_cast<int>(self.scene_->roots_.size()) : 1;
}

// The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A D.
// Out-of-range values are clamped to the ends, and poses are unaffected.
void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  auto* list = self.parent_ ? &self.parent_->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
  if (!list) return;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == index) return;
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + index, std::move(owned));
}

bool Transform::IsChildOf(const Transform& p) const {
  for (const GameObject* go = &gameObject(); go; go = go->parent_)
    if (go == &p.gameObject()) return true;
  return false;
}

// Each SetParent call shortens the list, so the loop takes the last child until none is left.
// Children A B C therefore join the scene's roots as C B A, with their world poses kept.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1).SetParent(nullptr, true);
}

}  // namespace engine
ENGINE_REGISTER_TYPE(engine::Transform)
