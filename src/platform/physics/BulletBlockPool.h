#pragma once
// Bullet's memory, kept in free lists. The broadphase moves every proxy that changed between its trees and makes a
// node for each move; with the C allocator behind it a steady frame with moving bodies allocates. Blocks here
// are never given back, so once a level has been played its steady frames allocate nothing.
#include <cstddef>

namespace rl {

class BulletBlockPool {
public:
    // Routes Bullet's allocations through the pool; call before Bullet allocates anything. Idempotent.
    static void install();

    static void* allocate(std::size_t size);
    static void release(void* block);
    // Blocks handed out and not yet released (small and large ones alike).
    static std::size_t liveBlocks();
};

}  // namespace rl
