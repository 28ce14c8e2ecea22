#pragma once
// Counts the heap allocations of the benchmark process, so a benchmark can report how many a
// frame makes. The counter replaces the global operator new of the executable.
#include <cstdint>

namespace bench {

// Allocations made so far by any thread of the process.
std::uint64_t AllocationCount();

}  // namespace bench
