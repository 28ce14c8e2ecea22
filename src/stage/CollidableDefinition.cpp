/*
 * Finds a template by kind through a dictionary rebuilt from the list on each request; a failed
 * lookup logs its cause and returns null.
 */
#include "stage/CollidableDefinition.h"

#include "engine/reflect/TypeRegistry.h"

#include <string>

#include "engine/core/Log.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::CollidableDefinition)

namespace Tavo::HyperCasualGame::Stage {

namespace {
std::string KindText(CollidableType type) {
  std::string_view name = CollidableTypeName(type);
  std::string number = std::to_string(static_cast<int>(type));
  return name.empty() ? number : std::string(name) + " (" + number + ")";
}
}  // namespace

bool CollidableDefinition::BuildDictionary() {
  collidableDictionary.clear();
  for (const CollidableTransform& entry : collidableList) {
    if (collidableDictionary.count(entry.CollidableType())) {
      duplicate = entry.CollidableType();
      return false;
    }
    // Stores the entry's address, not a copy, so it must not outlive a change to the list;
    // GetTemplate rebuilds before each search.
    collidableDictionary.emplace(entry.CollidableType(), &entry);
  }
  return true;
}

engine::Transform* CollidableDefinition::GetTemplate(CollidableType collidableType) {
  // One repeated kind fails every request, even for other kinds, because the build stops there and
  // leaves the dictionary incomplete.
  if (!BuildDictionary()) {
    engine::Log::Error("template catalogue lists " + KindText(duplicate) + " twice");
    return nullptr;
  }
  auto it = collidableDictionary.find(collidableType);
  if (it == collidableDictionary.end()) {
    engine::Log::Error("template catalogue has no entry for " + KindText(collidableType));
    return nullptr;
  }
  engine::Transform* found = it->second->Transform();
  if (!found) engine::Log::Error("template catalogue entry for " + KindText(collidableType) + " names no template");
  return found;
}

}  // namespace Tavo::HyperCasualGame::Stage
