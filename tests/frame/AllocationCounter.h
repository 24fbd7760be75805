#pragma once
// Counts heap allocations while armed. Under AddressSanitizer every allocation is seen (the sanitizer's
// malloc hook: C libraries included); otherwise those made through operator new, which this program replaces.

#include <cstdint>

namespace mm::test {

class AllocationCounter {
public:
    // Starts counting from zero; the first `traces` allocations print their stack (sanitizer builds).
    static void Arm(int traces = 0);
    // Stops counting and answers how many allocations were made while armed.
    static std::int64_t Disarm();
    // True when C allocations (malloc) are counted too.
    static bool SeesMalloc();
};

}  // namespace mm::test
