#pragma once
// Counts the heap allocations of the benchmark process, so a benchmark can report how many a
// frame makes. The counter replaces the global operator new of the executable.
#include <cstdint>

namespace bench {

// Allocations made so far by any thread of the process.
std::uint64_t AllocationCount();

// While on, and with DIDOZI_TRACE_ALLOCATIONS set in the environment, every allocation writes
// its backtrace to stderr (module and offset: `addr2line -f -C -e <binary> <offset>` names it).
// For finding what a step allocates; off, it costs a flag test.
void TraceAllocations(bool on);

}  // namespace bench
