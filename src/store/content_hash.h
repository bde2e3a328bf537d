// A fast 64-bit hash of a file's bytes, taken as they are written or read,
// that tells a file from another of the same length (not made to withstand
// someone who crafts a second file on purpose: whoever may write the folder
// may change the files themselves).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

class ContentHash {
public:
    ContentHash();
    // Takes the next bytes.
    void add(std::span<const std::uint8_t> bytes);
    // The hash of every byte taken so far.
    std::uint64_t value() const;
    std::uint64_t length() const { return length_; }

    static std::uint64_t Of(std::span<const std::uint8_t> bytes);

private:
    static constexpr std::size_t kStripe = 32;
    void addStripe(const std::uint8_t* stripe);

    std::array<std::uint64_t, 4> lanes_;
    std::array<std::uint8_t, kStripe> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace vk
