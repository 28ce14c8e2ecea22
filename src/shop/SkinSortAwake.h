#pragma once
// Puts objects that show one look per skin in the catalogue's order. Does nothing by itself:
// the order is made only when someone asks for it.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character::Skin {
class SkinSet;
class SkinDefinition;
}  // namespace Tavo::HyperCasualGame::Character::Skin

namespace Tavo::HyperCasualGame::Shop {

class SkinSortAwake : public engine::MonoBehaviour {
 public:
  // For each catalogue entry in order, the first marked object of that skin moves to the end of
  // its siblings; the marked objects end in catalogue order, after the others.
  static void SetAsLastSibling(const std::vector<Character::Skin::SkinSet*>& skinSets, const Character::Skin::SkinDefinition& skinDefinition);

  static void Reflect(engine::TypeInfo<SkinSortAwake>&) {}
};

}  // namespace Tavo::HyperCasualGame::Shop
