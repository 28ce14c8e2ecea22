#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::Helper {

// How a gate or a pickup changes a count; scene data names the member ("Division") or, in
// older files, gives its number.
#define DIDOZI_ARITHMETIC_OPERATORS(E) E(Addition, 0) E(Subtraction, 1) E(Multiplication, 2) E(Division, 3)
ENGINE_NAMED_ENUM(ArithmeticOperator, std::int32_t, DIDOZI_ARITHMETIC_OPERATORS)

}  // namespace Tavo::Helper
