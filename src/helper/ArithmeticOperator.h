#pragma once
#include <cstdint>

namespace Tavo::Helper {

// How a gate or a pickup changes a count; the values are stored in scene data.
enum class ArithmeticOperator : std::int32_t { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

}  // namespace Tavo::Helper
