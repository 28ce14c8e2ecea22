#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tavo::Helper {

class ComponentExtensions {
 public:
  ComponentExtensions() = delete;
  // The first T of every descendant, depth first; the object itself is not searched.
  template <class T>
  static std::vector<T*> GetComponentsRecursive(const engine::GameObject& go) {
    std::vector<T*> list;
    GetComponentDeepSearch<T>(go.transform(), list);
    return list;
  }
  template <class T>
  static void GetComponentDeepSearch(const engine::Transform& parent, std::vector<T*>& componentList) {
    for (int i = 0; i < parent.childCount(); ++i) {
      engine::Transform& child = parent.GetChild(i);
      if (T* c = child.GetComponent<T>()) componentList.push_back(c);
      GetComponentDeepSearch<T>(child, componentList);
    }
  }
};

}  // namespace Tavo::Helper
