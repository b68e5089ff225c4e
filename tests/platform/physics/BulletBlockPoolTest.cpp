#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/BulletBlockPool.h"
#include "support/AllocationCounting.h"

using namespace rl;

TEST(BulletBlockPool, ReleasedBlocksServeTheNextRoundWithoutTheHeap) {
    // Sizes around every edge of the small classes, and large ones that go to the heap each time.
    const std::size_t sizes[] = {1, 15, 16, 17, 48, 64, 100, 255, 256, 496, 497, 512, 4000};
    constexpr int kEach = 20;
    std::vector<void*> blocks;
    auto round = [&] {
        for (std::size_t size : sizes)
            for (int i = 0; i < kEach; ++i) {
                void* b = BulletBlockPool::allocate(size);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u) << size;
                std::memset(b, 0xAB, size);  // the whole block is ours: no neighbour or header overwritten
                blocks.push_back(b);
            }
        for (void* b : blocks)
            BulletBlockPool::release(b);
        blocks.clear();
    };
    const std::size_t liveBefore = BulletBlockPool::liveBlocks();
    round();
    EXPECT_EQ(BulletBlockPool::liveBlocks(), liveBefore);
    test::AllocationCounting counting;
    round();
    const uint64_t heap = counting.stop();
    // Only the blocks too large for the free lists (497, 512 and 4000 bytes) reach the heap again.
    if (AllocationCounter::countsCAllocations()) {
        EXPECT_EQ(heap, 3u * kEach);
    }
    EXPECT_EQ(BulletBlockPool::liveBlocks(), liveBefore);
}
