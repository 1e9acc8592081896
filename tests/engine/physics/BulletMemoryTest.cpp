#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(BulletMemoryTest, FreedBlocksAreServedAgainAndEverySizeRoundTrips) {
    engine::BulletMemory::Reserve();
    if (engine::BulletMemory::heldBytes() == 0) GTEST_SKIP() << "the system's allocator serves Bullet in this build";
    const size_t held = engine::BulletMemory::heldBytes();
    for (size_t size : {size_t{1}, size_t{100}, size_t{4096}, size_t{300000}, size_t{3000000}}) {
        SCOPED_TRACE(size);
        void* block = btAlignedAlloc(size, 16);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        std::memset(block, 0xAB, size);
        btAlignedFree(block);
        // The same size again takes the block just given back, asking the system for nothing.
        void* again = btAlignedAlloc(size, 16);
        if (size <= 300000) {
            EXPECT_EQ(again, block);
        }
        btAlignedFree(again);
    }
    // The reserve covered the small and middle sizes: new were only a 512 KiB block, for which no
    // reserve is kept, and the system's two blocks beyond the largest class.
    EXPECT_LE(engine::BulletMemory::heldBytes(), held + 524288 + 2 * 3000100);
}

}  // namespace
