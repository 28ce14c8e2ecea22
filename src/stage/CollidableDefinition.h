#pragma once
// The template catalogue: which template object each kind of stage item is laid out from.
#include <map>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/CollidableTransform.h"

namespace Tavo::HyperCasualGame::Stage {

class CollidableDefinition : public engine::ScriptableObject {
 public:
  const std::vector<CollidableTransform>& CollidableList() const { return collidableList; }
  void SetCollidableList(std::vector<CollidableTransform> list) { collidableList = std::move(list); }
  // Entries by kind; their templates load when first asked for.
  const std::map<CollidableType, const CollidableTransform*>& CollidableDictionary() const {
    return collidableDictionary;
  }

  // The template of a kind, looked up in a map rebuilt from the list on every call (so edits of
  // the list are always seen). Null, with one log line, when the kind has no entry, when its
  // key names no template, or when a kind is listed twice.
  engine::Transform* GetTemplate(CollidableType collidableType);

  void OnFieldsChanged() override { BuildDictionary(); }

  static void Reflect(engine::TypeInfo<CollidableDefinition>& t) {
    t.Field("collidableList", &CollidableDefinition::collidableList);
  }

 private:
  // False at the second entry of a kind; the map then holds the entries before it.
  bool BuildDictionary();

  std::vector<CollidableTransform> collidableList;
  std::map<CollidableType, const CollidableTransform*> collidableDictionary;
  CollidableType duplicate = CollidableType::None;
};

}  // namespace Tavo::HyperCasualGame::Stage
