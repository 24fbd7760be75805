#pragma once
// Counts the program's heap allocations through operator new (the benchmarks replace the global
// allocation functions in AllocationCounter.cpp). C libraries that call malloc themselves (the GL driver,
// SQLite) are not counted: what is counted is what our code allocates.

#include <cstdint>

namespace mm::bench {

std::int64_t AllocationCount();

}  // namespace mm::bench
