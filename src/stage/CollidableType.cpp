/*
 * Keeps one constant table of kinds and names, expanded from the list macro, and answers the
 * lookups from it. Searches by value are binary and rely on the ascending order checked at compile
 * time; searches by name go through the table in turn. DescribeCollidableType then reads family,
 * factor, axes and variant out of the number itself, so its arithmetic must match the numbering
 * rule in the header.
 */
#include "stage/CollidableType.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <array>

namespace Tavo::HyperCasualGame::Stage {

namespace {

struct Entry {
  CollidableType type;
  std::string_view name;
};

#define DIDOZI_CT_ENTRY(name, value) Entry{CollidableType::name, #name},
// The names are string literals made by the # operator, so views of them stay valid for the whole
// run.
constexpr Entry kEntries[] = {DIDOZI_COLLIDABLE_TYPES(DIDOZI_CT_ENTRY)};
#undef DIDOZI_CT_ENTRY

// Strictly ascending, so a repeated value fails as well as a misplaced one.
constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i)
    if (static_cast<int>(kEntries[i - 1].type) >= static_cast<int>(kEntries[i].type)) return false;
  return true;
}
// 5 base kinds, 18 static gates, 4 pads and pieces, 18 moving coins and 2 * 9 * 3 * 3 = 162 moving
// gates.
static_assert(std::size(kEntries) == 207, "the kinds of stage items number 207");
static_assert(Ascending(), "kinds are listed by value, each value once");

constexpr auto kTypes = [] {
  std::array<CollidableType, std::size(kEntries)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = kEntries[i].type;
  return out;
}();

const Entry* Find(CollidableType type) {
  auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), type, [](const Entry& e, CollidableType t) {
    return static_cast<int>(e.type) < static_cast<int>(t);
  });
  // The search stops at the first value not below the one asked for, so it must still be compared:
  // 5 lands on 500 and gives null.
  return it != std::end(kEntries) && it->type == type ? it : nullptr;
}

}  // namespace

std::span<const CollidableType> AllCollidableTypes() { return kTypes; }

std::string_view CollidableTypeName(CollidableType type) {
  const Entry* e = Find(type);
  return e ? e->name : std::string_view{};
}

std::optional<CollidableType> CollidableTypeFromName(std::string_view name) {
  for (const Entry& e : kEntries)
    if (e.name == name) return e.type;
  return std::nullopt;
}

bool IsCollidableType(std::int32_t value) { return Find(static_cast<CollidableType>(value)) != nullptr; }

std::optional<CollidableTypeParts> DescribeCollidableType(CollidableType type) {
  // Turns away the gaps between families, so the ranges below can be loose; 520, for example,
  // never reaches the gate branch.
  if (!Find(type)) return std::nullopt;
  const int v = static_cast<int>(type);
  CollidableTypeParts p;
  using F = CollidableTypeParts::Family;
  if (v <= 4) {
    p.family = F::Base;
  } else if (v >= 500 && v <= 558) {
    p.family = F::StaticGate;
    p.isDivision = v >= 550;
    p.factor = v - (p.isDivision ? 548 : 498);
  } else if (v == 600 || v == 601) {
    p.family = F::SpeedPad;
  } else if (v == 1000 || v == 1001) {
    p.family = F::StagePiece;
  } else if (v >= 2000 && v < 3000) {
    p.family = F::MovingCoin;
    p.axes = (v - 2000) / 100;
    p.variant = v % 100 + 1;
    p.staticKind = CollidableType::Gold_Coin;
  } else {
    // For 13202, thousands is 13, so it divides by 13 - 10 = 3; axes is 2 (Z), variant is 3 and
    // the static kind is 548 + 3 = 551, DivisionX3.
    p.family = F::MovingGate;
    const int thousands = v / 1000;
    p.isDivision = thousands >= 12;
    p.factor = thousands - (p.isDivision ? 10 : 1);
    p.axes = (v % 1000) / 100;
    p.variant = v % 100 + 1;
    p.staticKind = static_cast<CollidableType>((p.isDivision ? 548 : 498) + p.factor);
  }
  return p;
}

}  // namespace Tavo::HyperCasualGame::Stage
