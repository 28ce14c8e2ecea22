/*
 * Searches below a transform for a tag, among direct children or through the whole subtree; the
 * starting transform itself is not tested. The list searches share one static list, so a returned
 * reference shows the latest search only and must be copied before another one runs.
 */
#include "helper/ObjectHelper.h"

namespace Tavo::Helper {

std::vector<engine::Ref<engine::Transform>>& ObjectHelper::ChildrenTagList() {
  static std::vector<engine::Ref<engine::Transform>> childrenTagList;
  return childrenTagList;
}

engine::Transform* ObjectHelper::FindChildWithTag(const engine::Transform& parent, std::string_view tag) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (parent.GetChild(i).CompareTag(tag)) return &parent.GetChild(i);
  return nullptr;
}

// Goes depth first: a match deep under the first child wins over a second child that carries the
// tag itself.
engine::Transform* ObjectHelper::FindDeepChildWithTag(const engine::Transform& parent, std::string_view tag) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform& child = parent.GetChild(i);
    if (child.CompareTag(tag)) return &child;
    if (engine::Transform* found = FindDeepChildWithTag(child, tag)) return found;
  }
  return nullptr;
}

const std::vector<engine::Ref<engine::Transform>>& ObjectHelper::FindChildrenWithTag(const engine::Transform& parent,
                                                                                    std::string_view tag) {
  auto& list = ChildrenTagList();
  list.clear();
  for (int i = 0; i < parent.childCount(); ++i)
    if (parent.GetChild(i).CompareTag(tag)) list.emplace_back(&parent.GetChild(i));
  return list;
}

const std::vector<engine::Ref<engine::Transform>>& ObjectHelper::FindDeepChildrenWithTag(
    const engine::Transform& parent, std::string_view tag) {
  // Cleared here and not in the recursive part, where each level would wipe the matches collected
  // before it.
  ChildrenTagList().clear();
  return FindDeepChildrenWithTagRecursive(parent, tag);
}

const std::vector<engine::Ref<engine::Transform>>& ObjectHelper::FindDeepChildrenWithTagRecursive(
    const engine::Transform& parent, std::string_view tag) {
  auto& list = ChildrenTagList();
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform& child = parent.GetChild(i);
    if (child.CompareTag(tag)) list.emplace_back(&child);
    // Runs for matching children too, so tagged objects nested in tagged ones are also listed. The
    // result can be ignored because it is the same shared list.
    FindDeepChildrenWithTagRecursive(child, tag);
  }
  return list;
}

// The first object is switched before the second; if both are the same object, the second flag
// stands.
void ObjectHelper::EnableDisableGO(engine::GameObject& go1, engine::GameObject& go2, bool isEnable1, bool isEnable2) {
  go1.SetActive(isEnable1);
  go2.SetActive(isEnable2);
}

}  // namespace Tavo::Helper
