#pragma once

namespace Tavo::Helper {

// Lifecycle points a component can choose to act at.
enum class ExecutionEvents { Awake = 0, OnEnable = 1, Start = 2 };

}  // namespace Tavo::Helper
