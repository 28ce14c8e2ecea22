/*
 * Gives each object a slot in a process-wide table and a handle of slot and generation, which
 * Resolve turns back into a pointer while the object lives. Destruction frees the slot for reuse.
 * The table has no lock, so objects must not be created, destroyed or resolved on several threads
 * at once.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Slot {
  Object* ptr = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays null
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  int nextInstanceId = 1;
};

// Never destroyed: registries with their own statics (templates, pools) may free objects
// during exit, after this table would otherwise have gone.
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : name_(std::move(name)) {
  auto& t = Table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].ptr = this;
  handle_ = {index, t.slots[index].generation};
  // Unlike slots, instance ids are not handed out again.
  instanceId_ = t.nextInstanceId++;
  ++t.live;
}

Object::~Object() {
  auto& t = Table();
  Slot& s = t.slots[handle_.index];
  s.ptr = nullptr;
  // A handle {5, 1} stops matching once slot 5 moves to generation 2, even when a new object takes
  // the slot.
  ++s.generation;
  t.freeSlots.push_back(handle_.index);
  --t.live;
}

Object* Object::Resolve(ObjectHandle h) {
  auto& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.ptr : nullptr;
}

std::size_t Object::LiveObjectCount() { return Table().live; }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (auto* rt = Runtime::CurrentOrNull()) {
    rt->QueueDestroy(*obj, delay);
  } else {
    DestroyImmediate(obj);
  }
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = &c->gameObject();
  // An object that is neither a GameObject nor a Component has no root to move.
  if (!go) return;
  GameObject& root = go->transform().root().gameObject();
  auto* rt = Runtime::CurrentOrNull();
  if (!rt || !root.scene() || root.scene() == &rt->persistentScene()) return;
  // Scenes own their roots, so the whole hierarchy moves with its root, even when obj is a child
  // deep inside it.
  auto owned = root.scene()->RemoveRoot(&root);
  if (!owned) return;
  rt->persistentScene().AddRoot(std::move(owned));
  root.SetSceneRecursive(&rt->persistentScene());
}

}  // namespace engine
