/*
 * Reads and writes little-endian numbers and blank-padded texts in byte buffers. The Get and Put
 * functions subtract one from a 1-based position and guard their range with asserts alone, so
 * callers check sizes beforehand. ByteCursor's reads first pass through take, which tests the
 * remaining length; its own offset is 0-based. After a failure the reads return zeros, blanks or
 * an empty span, so a caller may read several fields and ask ok() once at the end.
 */
#include "store/bytes.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace vk {

// Joins the bytes as unsigned and casts last, which brings the sign back: FE FF becomes 0xFFFE and
// then -2.
std::int16_t GetInt16(std::span<const std::uint8_t> data, std::size_t pos) {
    assert(pos >= 1 && pos + 1 <= data.size());
    const auto lo = data[pos - 1];
    const auto hi = data[pos];
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::int32_t GetInt32(std::span<const std::uint8_t> data, std::size_t pos) {
    assert(pos >= 1 && pos + 3 <= data.size());
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data[pos - 1 + i];
    return static_cast<std::int32_t>(v);
}

std::uint8_t GetByte(std::span<const std::uint8_t> data, std::size_t pos) {
    assert(pos >= 1 && pos <= data.size());
    return data[pos - 1];
}

std::string GetText(std::span<const std::uint8_t> data, std::size_t pos, std::size_t length) {
    assert(pos >= 1 && pos - 1 + length <= data.size());
    return std::string(reinterpret_cast<const char*>(data.data() + pos - 1), length);
}

// Keeps the low 16 bits of value without a range check: 40000 is stored as 40 9C, and GetInt16
// reads it back as -25536.
void PutInt16(std::span<std::uint8_t> data, std::size_t pos, std::int32_t value) {
    assert(pos >= 1 && pos + 1 <= data.size());
    const auto v = static_cast<std::uint16_t>(value);
    data[pos - 1] = static_cast<std::uint8_t>(v & 0xFF);
    data[pos] = static_cast<std::uint8_t>(v >> 8);
}

void PutInt32(std::span<std::uint8_t> data, std::size_t pos, std::int32_t value) {
    assert(pos >= 1 && pos + 3 <= data.size());
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i, v >>= 8) data[pos - 1 + i] = static_cast<std::uint8_t>(v & 0xFF);
}

void PutByte(std::span<std::uint8_t> data, std::size_t pos, std::uint8_t value) {
    assert(pos >= 1 && pos <= data.size());
    data[pos - 1] = value;
}

void PutText(std::span<std::uint8_t> data, std::size_t pos, std::size_t length, std::string_view text) {
    assert(pos >= 1 && pos - 1 + length <= data.size());
    // PadText gives exactly length bytes, so nothing of a longer earlier text survives in the
    // field.
    const std::string padded = PadText(text, length);
    std::copy(padded.begin(), padded.end(), data.begin() + static_cast<std::ptrdiff_t>(pos - 1));
}

std::string PadText(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}

std::string TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\0')) ++begin;
    return TrimRight(text.substr(begin));
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) return true;
    }
    return false;
}

std::uint32_t ByteSum(std::span<const std::uint8_t> data) {
    return std::accumulate(data.begin(), data.end(), std::uint32_t{0});
}

bool ByteCursor::take(std::size_t length) {
    if (failed_) return false;
    // Compared by subtraction because offset_ + length could wrap for a huge length. This needs
    // offset_ to lie within the buffer, so a starting offset given to the constructor must do so
    // too.
    if (length > data_.size() - offset_) {
        failed_ = true;
        errorOffset_ = offset_;
        return false;
    }
    return true;
}

std::int16_t ByteCursor::int16() {
    if (!take(2)) return 0;
    const auto v = GetInt16(data_, offset_ + 1);
    offset_ += 2;
    return v;
}

std::int32_t ByteCursor::int32() {
    if (!take(4)) return 0;
    const auto v = GetInt32(data_, offset_ + 1);
    offset_ += 4;
    return v;
}

std::uint8_t ByteCursor::byte() {
    if (!take(1)) return 0;
    return data_[offset_++];
}

std::string ByteCursor::text(std::size_t length) {
    if (!take(length)) return std::string(length, ' ');
    auto s = GetText(data_, offset_ + 1, length);
    offset_ += length;
    return s;
}

// The span points into the cursor's buffer and is valid as long as that buffer is.
std::span<const std::uint8_t> ByteCursor::bytes(std::size_t length) {
    if (!take(length)) return {};
    auto s = data_.subspan(offset_, length);
    offset_ += length;
    return s;
}

void ByteCursor::skip(std::size_t length) {
    if (take(length)) offset_ += length;
}

void ByteCursor::seek(std::size_t offset) {
    if (failed_) return;
    // The end itself is a valid place to seek to. A failed seek notes the requested offset and
    // leaves offset_ alone; a later seek does not clear the failure.
    if (offset > data_.size()) {
        failed_ = true;
        errorOffset_ = offset;
        return;
    }
    offset_ = offset;
}

}  // namespace vk
