#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "store/scratch_arena.h"

namespace vk {
namespace {

bool Overlap(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.data() < b.data() + b.size() && b.data() < a.data() + a.size();
}

// Blocks are apart from each other and keep what is written into them until
// the reset; after it the same memory is handed out again.
TEST(ScratchArenaTest, BlocksAreApartUntilTheReset) {
    ScratchArena memory;
    const auto a = memory.take(100);
    const auto b = memory.take(1 << 20);
    const auto c = memory.take(0);
    EXPECT_FALSE(Overlap(a, b));
    EXPECT_EQ(c.size(), 0u);
    std::fill(a.begin(), a.end(), std::uint8_t{1});
    std::fill(b.begin(), b.end(), std::uint8_t{2});
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](std::uint8_t x) { return x == 1; }));
    EXPECT_GE(memory.used(), a.size() + b.size());
    memory.reset();
    EXPECT_EQ(memory.used(), 0u);
    EXPECT_EQ(memory.take(100).data(), a.data());
}

// Alignments asked for are kept; blocks larger than the reserved range come
// from the ordinary heap and go back to it.
TEST(ScratchArenaTest, AlignmentsAreKeptAndLargeBlocksComeFromTheHeap) {
    ScratchArena memory(4096);  // rounded up to one large page
    for (const std::size_t alignment : {std::size_t{1}, std::size_t{8}, std::size_t{64}, std::size_t{4096}}) {
        void* p = memory.allocate(3, alignment);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << alignment;
    }
    const std::size_t before = memory.used();
    std::pmr::vector<std::uint8_t> large(std::size_t{8} << 20, 7, &memory);
    EXPECT_EQ(memory.used(), before) << "the large block did not come from the range";
    EXPECT_EQ(large.back(), 7);
    large = std::pmr::vector<std::uint8_t>(&memory);  // handed back to the heap
    std::pmr::vector<std::int32_t> small({1, 2, 3}, &memory);
    EXPECT_GT(memory.used(), before);
    EXPECT_EQ(small[2], 3);
}

}  // namespace
}  // namespace vk
