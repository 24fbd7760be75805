/*
 * Tallies heap allocations between Arm and Disarm in global atomics, so allocations from different
 * threads fall into one count. Count is the single place that tallies: it is reached from the
 * sanitizer's malloc hook when AddressSanitizer is built in, and from the replaced operator new
 * forms otherwise. While disarmed, Count returns at once and the allocation goes on as usual.
 */
#include "frame/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's interface (g++ ships no header for the hooks).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();
#define MM_COUNT_THROUGH_SANITIZER 1
#endif

namespace {
std::atomic<bool> g_armed{false};
std::atomic<std::int64_t> g_count{0};
std::atomic<int> g_traces{0};

void Count() {
    if (!g_armed.load(std::memory_order_relaxed)) return;
    g_count.fetch_add(1, std::memory_order_relaxed);
#if defined(MM_COUNT_THROUGH_SANITIZER)
    // The value before the subtraction decides: after Arm(2) it reads 2, 1, 0, so two stacks are
    // printed and later allocations are only counted.
    if (g_traces.fetch_sub(1, std::memory_order_relaxed) > 0) __sanitizer_print_stack_trace();
#endif
}

#if defined(MM_COUNT_THROUGH_SANITIZER)
void MallocHook(const volatile void*, std::size_t) {
    Count();
}
void FreeHook(const volatile void*) {}
const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
#endif
}  // namespace

namespace mm::test {

void AllocationCounter::Arm(int traces) {
    // The counters are set before the flag is raised, so counting begins from fresh values.
    g_count.store(0);
    g_traces.store(traces);
    g_armed.store(true);
}

std::int64_t AllocationCounter::Disarm() {
    g_armed.store(false);
    return g_count.load();
}

bool AllocationCounter::SeesMalloc() {
#if defined(MM_COUNT_THROUGH_SANITIZER)
    return g_hooked;
#else
    return false;
#endif
}

}  // namespace mm::test

#if !defined(MM_COUNT_THROUGH_SANITIZER)
// Without the sanitizer, operator new is replaced to count; the C libraries' own mallocs are not seen.
namespace {
void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like exhausted memory here; asking for one byte
    // keeps a zero-size new valid.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
// Blocks from the operators above come from malloc, so the delete forms must hand them to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
