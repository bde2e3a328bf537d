#include "store/content_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vk {
namespace content_hash_test {

std::vector<std::uint8_t> Counting(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Taken in pieces of any size, the bytes hash as taken whole: each length
// around the stripe of 32 bytes, split at every place.
TEST(ContentHash, PiecesOfAnySizeHashAsTheWhole) {
    for (std::size_t length = 0; length <= 97; ++length) {
        const auto bytes = Counting(length);
        const std::uint64_t whole = ContentHash::Of(bytes);
        for (std::size_t split = 0; split <= length; ++split) {
            ContentHash hash;
            hash.add(std::span(bytes).first(split));
            hash.add(std::span(bytes).subspan(split));
            EXPECT_EQ(hash.value(), whole) << length << " split at " << split;
            EXPECT_EQ(hash.length(), length);
        }
        ContentHash byByte;
        for (const std::uint8_t b : bytes) byByte.add(std::span(&b, 1));
        EXPECT_EQ(byByte.value(), whole) << length << " byte by byte";
    }
}

// Files that differ in one byte, in their length only (trailing zeros), or
// by two bytes swapped, hash apart.
TEST(ContentHash, FilesThatDifferHashApart) {
    std::set<std::uint64_t> seen;
    std::size_t hashed = 0;
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::vector<std::uint8_t> zeros(length, 0);
        seen.insert(ContentHash::Of(zeros));
        ++hashed;
    }
    const auto base = Counting(67);  // two stripes, a word and three bytes
    for (std::size_t at = 0; at < base.size(); ++at) {
        for (const std::uint8_t flip : {1, 0x80}) {
            auto changed = base;
            changed[at] ^= flip;
            seen.insert(ContentHash::Of(changed));
            ++hashed;
        }
        if (at + 1 < base.size()) {
            auto swapped = base;
            std::swap(swapped[at], swapped[at + 1]);
            seen.insert(ContentHash::Of(swapped));
            ++hashed;
        }
    }
    seen.insert(ContentHash::Of(base));
    ++hashed;
    EXPECT_EQ(seen.size(), hashed);
}

}  // namespace content_hash_test
}  // namespace vk
