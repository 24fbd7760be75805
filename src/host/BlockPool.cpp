#include "host/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define MM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define MM_POISON(p, n) ((void)(p), (void)(n))
#define MM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace mm {
namespace {

constexpr std::size_t Step = 64;
constexpr std::size_t Classes = 128;  // up to 8 KiB; larger blocks go to the heap as they are
constexpr std::size_t Largest = Step * Classes;

struct FreeBlock {
    FreeBlock* next;
};

// Plain thread-local data (never destroyed), drained when the thread ends; a block freed after that (by a
// static object's destructor) goes straight back to the heap.
thread_local FreeBlock* t_heads[Classes] = {};
thread_local std::size_t t_kept = 0;
thread_local bool t_drained = false;

struct Drain {
    Drain() = default;
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;
    ~Drain() {
        for (std::size_t c = 0; c < Classes; ++c) {
            while (FreeBlock* b = t_heads[c]) {
                MM_UNPOISON(b, (c + 1) * Step);
                t_heads[c] = b->next;
                ::operator delete(b);
            }
        }
        t_kept = 0;
        t_drained = true;
    }
};

void DrainAtThreadEnd() {
    thread_local Drain drain;
    (void)drain;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Step;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > Largest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = t_heads[c]) {
        MM_UNPOISON(b, (c + 1) * Step);
        t_heads[c] = b->next;
        --t_kept;
        return b;
    }
    return ::operator new((c + 1) * Step);
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > Largest || t_drained) {
        ::operator delete(block);
        return;
    }
    DrainAtThreadEnd();
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t_heads[c];
    t_heads[c] = b;
    ++t_kept;
    // A kept block is out of bounds to everything until it is handed out again.
    MM_POISON(static_cast<char*>(block) + sizeof(FreeBlock), (c + 1) * Step - sizeof(FreeBlock));
}

std::size_t BlockPool::KeptBlocks() {
    return t_kept;
}

}  // namespace mm
