// Instantiate: a structural copy of a hierarchy, then a reflected copy of every component's
// fields with references into the original hierarchy pointed at the copies.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// One source component and its copy, noted while the tree is built so that field copying can wait
// until the whole hierarchy is in the map.
struct Pair {
  const Component* from;
  Component* to;
};

// Copies name, tag, layer and local pose. The object and its transform both go into the map, since
// a field elsewhere in the hierarchy may refer to either one.
std::unique_ptr<GameObject> CloneStructure(const GameObject& src, RemapContext& ctx) {
  auto copy = std::make_unique<GameObject>(src.name());
  copy->SetTag(src.tag());
  copy->SetLayer(src.layer());
  const Transform& st = src.transform();
  Transform& ct = copy->transform();
  ct.SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
  ct.SetLocalScale(st.localScale());
  ctx.map[&src] = copy.get();
  ctx.map[&st] = &ct;
  return copy;
}

}  // namespace

// Builds the copy detached from any scene, so that nothing wakes until it is placed.
static std::unique_ptr<GameObject> CloneTree(const GameObject& src, RemapContext& ctx, std::vector<Pair>& pairs) {
  auto copy = CloneStructure(src, ctx);
  // Starts at 1 because the new object already has its transform, which CloneStructure has filled
  // in and mapped.
  for (std::size_t i = 1; i < src.components().size(); ++i) {
    const Component& c = *src.components()[i];
    const TypeDescriptor& d = c.descriptor();
    // A type without a create function is left out of the copy and gets no map entry.
    if (!d.create) continue;
    std::unique_ptr<Object> obj = d.create();
    auto* nc = static_cast<Component*>(obj.get());
    obj.release();
    copy->AttachDetached(std::unique_ptr<Component>(nc), &d);
    ctx.map[&c] = nc;
    pairs.push_back({&c, nc});
  }
  for (auto& child : src.children()) {
    auto childCopy = CloneTree(*child, ctx, pairs);
    copy->AdoptChild(std::move(childCopy));
  }
  copy->SetActiveFlagOnly(src.activeSelf());
  return copy;
}

std::unique_ptr<GameObject> Object::CloneDetached(const GameObject& original) {
  RemapContext ctx;
  std::vector<Pair> pairs;
  auto copy = CloneTree(original, ctx, pairs);
  // Fields are copied in a second pass because a component may refer to one that comes later in
  // the tree. By now each copied object and component has its map entry, whatever the order.
  for (auto& p : pairs) {
    p.to->descriptor().CopyFields(*p.to, *p.from, ctx);
    if (auto* b = dynamic_cast<const Behaviour*>(p.from)) static_cast<Behaviour*>(p.to)->SetEnabledFlagOnly(b->enabled());
  }
  // A separate loop, so a component that rebuilds its derived state from a sibling finds that
  // sibling's fields already copied.
  for (auto& p : pairs) p.to->OnFieldsChanged();
  return copy;
}

GameObject& Object::Instantiate(const GameObject& original) { return Instantiate(original, nullptr, false); }

namespace {
// With no parent the copy becomes a root of the active scene, which needs a running runtime:
// Current() throws without one.
void Place(std::unique_ptr<GameObject> copy, Transform* parent) {
  if (parent) {
    parent->gameObject().AdoptChild(std::move(copy));
  } else {
    Scene& scene = Runtime::Current().activeScene();
    GameObject& ref = *copy;
    scene.AddRoot(std::move(copy));
    ref.SetSceneRecursive(&scene);
  }
}
}  // namespace

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  auto copy = CloneDetached(original);
  copy->SetName(original.name() + "(Clone)");
  GameObject& ref = *copy;
  Vector3 worldPos = original.transform().position();
  Quaternion worldRot = original.transform().rotation();
  Place(std::move(copy), parent);
  // With a null parent the flag has no effect.
  if (parent && worldPositionStays) ref.transform().SetPositionAndRotation(worldPos, worldRot);
  ref.RefreshActivation();
  return ref;
}

// The pose is applied after the copy has its parent and is in world terms, so the parent's own
// pose does not shift it.
GameObject& Object::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  // Placed before it wakes, so Awake sees the final pose.
  auto copy = CloneDetached(original);
  copy->SetName(original.name() + "(Clone)");
  GameObject& ref = *copy;
  Place(std::move(copy), parent);
  ref.transform().SetPositionAndRotation(position, rotation);
  ref.RefreshActivation();
  return ref;
}

}  // namespace engine
