/*
 * Hashes a byte stream in 32-byte stripes, four 64-bit lanes each taking one word per stripe.
 * add() tops up the stripe left by the call before, takes whole stripes straight from the input
 * and keeps the rest, so the way the bytes are split does not change the result. value() changes
 * no member, so more bytes may follow it.
 */
#include "store/content_hash.h"

#include <bit>
#include <cstring>

namespace vk {
namespace {

// Odd constants with well-spread bits, each lane seeded apart.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;

std::uint64_t Load64(const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    // Words count as little-endian, so the same bytes hash alike on either byte order.
    if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
    return value;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    lane += word * kP2;
    return std::rotl(lane, 31) * kP1;
}

// Each step can be undone, so different inputs never meet here; the shifts carry high bits down to
// low ones.
std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

}  // namespace

ContentHash::ContentHash() : lanes_{kP1 + kP2, kP2, 0, 0 - kP1} {}

void ContentHash::addStripe(const std::uint8_t* stripe) {
    for (std::size_t i = 0; i < lanes_.size(); ++i) lanes_[i] = Round(lanes_[i], Load64(stripe + 8 * i));
}

void ContentHash::add(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(bytes.size(), kStripe - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
        pendingSize_ += taken;
        bytes = bytes.subspan(taken);
        // With 20 bytes held and 5 given, 25 wait here; going on would zero pendingSize_ below and
        // lose them.
        if (pendingSize_ < kStripe) return;
        addStripe(pending_.data());
        pendingSize_ = 0;
    }
    while (bytes.size() >= kStripe) {
        addStripe(bytes.data());
        bytes = bytes.subspan(kStripe);
    }
    if (!bytes.empty()) std::memcpy(pending_.data(), bytes.data(), bytes.size());
    pendingSize_ = bytes.size();
}

std::uint64_t ContentHash::value() const {
    std::uint64_t h = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) +
                      std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) h = (h ^ Round(0, lane)) * kP1 + kP4;
    h += length_;
    std::size_t at = 0;
    // Of 21 pending bytes, 16 go in here as two words and the last 5 singly below.
    for (; at + 8 <= pendingSize_; at += 8) h = std::rotl(h ^ Round(0, Load64(pending_.data() + at)), 27) * kP1 + kP4;
    for (; at < pendingSize_; ++at) h = std::rotl(h ^ (pending_[at] * kP4), 11) * kP1;
    return Avalanche(h);
}

std::uint64_t ContentHash::Of(std::span<const std::uint8_t> bytes) {
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

}  // namespace vk
