#pragma once
// Freed blocks kept for reuse, by size (64-byte steps up to 8 KiB): what the game makes and drops again and
// again in play (routine frames and their states) costs no heap allocation once a block of its size has been
// used. Each thread keeps its own blocks; a block may be freed on any thread.

#include <cstddef>

namespace mm {

class BlockPool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
    // Blocks kept on this thread (for tests).
    static std::size_t KeptBlocks();
};

// For std::allocate_shared and the containers: blocks from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) {}  // NOLINT(google-explicit-constructor): rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& /*other*/) const {
        return true;
    }
};

}  // namespace mm
