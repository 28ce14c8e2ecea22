#pragma once
// The kinds of placeable stage items. The numbers are stored in the stage list (and in the
// remote copy of it), so each one follows from its name by a fixed rule: the families below are
// expanded from their factor, axes and variant, never written out one by one.
//
//   base kinds                 None 0, Coin 1, GoldBar 2, Jewel 3, Gold_Coin 4
//   static gates               MultiplierXk = 498 + k, DivisionXk = 548 + k   (k = 2 .. 10)
//   speed pads, stage pieces   600, 601, Terrain 1000, Goal 1001
//   moving coins               Gold_Coin_<axes>Move_n     = 2000 + 100 a + (n - 1)
//   moving gates               MultiplierXk_<axis>Move_n  = 1000 (k + 1) + 100 a + (n - 1)
//                              DivisionXk_<axis>Move_n    = 1000 (k + 10) + 100 a + (n - 1)
// with the axes index a: X 0, Y 1, Z 2, XY 3, XZ 4, YZ 5 (gates move along X, Y or Z only) and
// the variant n = 1, 2, 3.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// --- the expansion ------------------------------------------------------------------------
// Each level hands the callback E one more piece of the name and the value.
#define DIDOZI_CT_FACTORS(M, ...) \
  M(2, __VA_ARGS__) M(3, __VA_ARGS__) M(4, __VA_ARGS__) M(5, __VA_ARGS__) M(6, __VA_ARGS__) \
  M(7, __VA_ARGS__) M(8, __VA_ARGS__) M(9, __VA_ARGS__) M(10, __VA_ARGS__)
#define DIDOZI_CT_GATE_AXES(M, ...) M(X, 0, __VA_ARGS__) M(Y, 1, __VA_ARGS__) M(Z, 2, __VA_ARGS__)
#define DIDOZI_CT_COIN_AXES(M, ...) \
  DIDOZI_CT_GATE_AXES(M, __VA_ARGS__) M(XY, 3, __VA_ARGS__) M(XZ, 4, __VA_ARGS__) M(YZ, 5, __VA_ARGS__)
#define DIDOZI_CT_VARIANTS(M, ...) M(1, __VA_ARGS__) M(2, __VA_ARGS__) M(3, __VA_ARGS__)

// Static gates: op is Multiplier or Division, base 498 or 548.
#define DIDOZI_CT_STATIC_GATE(k, E, op, base) E(op##X##k, (base) + (k))
// Moving gates: offset 1 (multiply) or 10 (divide).
#define DIDOZI_CT_MOVING_GATE_N(n, axis, a, k, E, op, offset) \
  E(op##X##k##_##axis##Move_##n, 1000 * ((k) + (offset)) + 100 * (a) + ((n) - 1))
#define DIDOZI_CT_MOVING_GATE_AXIS(axis, a, k, E, op, offset) \
  DIDOZI_CT_VARIANTS(DIDOZI_CT_MOVING_GATE_N, axis, a, k, E, op, offset)
#define DIDOZI_CT_MOVING_GATE_K(k, E, op, offset) DIDOZI_CT_GATE_AXES(DIDOZI_CT_MOVING_GATE_AXIS, k, E, op, offset)
// Moving coins.
#define DIDOZI_CT_MOVING_COIN_N(n, axes, a, E) E(Gold_Coin_##axes##Move_##n, 2000 + 100 * (a) + ((n) - 1))
#define DIDOZI_CT_MOVING_COIN_AXES(axes, a, E) DIDOZI_CT_VARIANTS(DIDOZI_CT_MOVING_COIN_N, axes, a, E)

// Every kind in ascending order of value: E(name, value).
#define DIDOZI_COLLIDABLE_TYPES(E)                                                       \
  E(None, 0) E(Coin, 1) E(GoldBar, 2) E(Jewel, 3) E(Gold_Coin, 4)                        \
  DIDOZI_CT_FACTORS(DIDOZI_CT_STATIC_GATE, E, Multiplier, 498)                            \
  DIDOZI_CT_FACTORS(DIDOZI_CT_STATIC_GATE, E, Division, 548)                              \
  E(SpeedBoostForward, 600) E(SpeedBoostBackward, 601) E(Terrain, 1000) E(Goal, 1001)    \
  DIDOZI_CT_COIN_AXES(DIDOZI_CT_MOVING_COIN_AXES, E)                                      \
  DIDOZI_CT_FACTORS(DIDOZI_CT_MOVING_GATE_K, E, Multiplier, 1)                            \
  DIDOZI_CT_FACTORS(DIDOZI_CT_MOVING_GATE_K, E, Division, 10)

namespace Tavo::HyperCasualGame::Stage {

#define DIDOZI_CT_ENUMERATOR(name, value) name = (value),
enum class CollidableType : std::int32_t { DIDOZI_COLLIDABLE_TYPES(DIDOZI_CT_ENUMERATOR) };
#undef DIDOZI_CT_ENUMERATOR

// Every kind, in the order of the list above (ascending values).
std::span<const CollidableType> AllCollidableTypes();
// The name of a kind ("MultiplierX7"); empty for a number that is no kind.
std::string_view CollidableTypeName(CollidableType type);
std::optional<CollidableType> CollidableTypeFromName(std::string_view name);
bool IsCollidableType(std::int32_t value);
// Lets scene data and the stage list name a kind ("MultiplierX7") where older files give its number.
inline bool EnumFromName(std::string_view name, CollidableType& out) {
  if (auto type = CollidableTypeFromName(name)) {
    out = *type;
    return true;
  }
  return false;
}

// What a kind's name says about it, for the template builder.
struct CollidableTypeParts {
  enum class Family { Base, StaticGate, MovingGate, MovingCoin, SpeedPad, StagePiece };
  Family family = Family::Base;
  bool isDivision = false;  // gates: the operator in the name
  int factor = 0;           // gates: the k of MultiplierXk / DivisionXk
  int axes = -1;            // moving kinds: 0 X, 1 Y, 2 Z, 3 XY, 4 XZ, 5 YZ
  int variant = 0;          // moving kinds: 1 .. 3
  CollidableType staticKind = CollidableType::None;  // moving kinds: the kind that does not move
};
std::optional<CollidableTypeParts> DescribeCollidableType(CollidableType type);

// The static gates that take a random number once the stages repeat: x2 .. x9 and /2 .. /9.
constexpr bool IsRandomizableGate(CollidableType type) {
  const auto v = static_cast<std::int32_t>(type);
  return (v >= 500 && v <= 507) || (v >= 550 && v <= 557);
}

}  // namespace Tavo::HyperCasualGame::Stage
