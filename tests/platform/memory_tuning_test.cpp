// Big blocks (a bank's text, an exam's pictures) come from memory the process
// keeps, not from a fresh mapping the system must fill page by page each time.
#include "app/platform/memory_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvanta {
namespace {

TEST(MemoryTuning, BigBlocksComeFromKeptMemory) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "glibc's own allocator only";
#else
    keepFreedMemoryForReuse();
    constexpr std::size_t kBlock = 8 * 1024 * 1024;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    // Without the tuning, a block this size is a mapping of its own.
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    const std::size_t heap = mallinfo2().arena;
    std::free(block);
    // Freeing it keeps it for the next block instead of handing it back.
    EXPECT_EQ(mallinfo2().arena, heap);
#endif
}

} // namespace
} // namespace orvanta
