// Little-endian field access for the game's binary files.
//
// Positions follow the data-file convention: 1-based byte positions. Texts are
// fixed-length single-byte fields padded with blanks. Two styles:
//  - Field access at a position of a buffer (GetInt16/PutInt16 ...), used by
//    the record codecs where every field has a fixed place;
//  - ByteCursor, a reading cursor over a buffer whose failure is sticky and
//    reports the offset of the first read that ran past the end (for parsing
//    files of variable layout such as result files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

using Bytes = std::vector<std::uint8_t>;

// --- fixed-position access (pos is 1-based) --------------------------------

std::int16_t GetInt16(std::span<const std::uint8_t> data, std::size_t pos);
std::int32_t GetInt32(std::span<const std::uint8_t> data, std::size_t pos);
std::uint8_t GetByte(std::span<const std::uint8_t> data, std::size_t pos);
// The field's bytes as they are (blanks kept).
std::string GetText(std::span<const std::uint8_t> data, std::size_t pos, std::size_t length);

void PutInt16(std::span<std::uint8_t> data, std::size_t pos, std::int32_t value);
void PutInt32(std::span<std::uint8_t> data, std::size_t pos, std::int32_t value);
void PutByte(std::span<std::uint8_t> data, std::size_t pos, std::uint8_t value);
// Writes text into a field of `length` bytes: cut to length, padded with blanks.
void PutText(std::span<std::uint8_t> data, std::size_t pos, std::size_t length, std::string_view text);

// Text helpers for single-byte texts.
std::string PadText(std::string_view text, std::size_t length);  // cut or blank-pad
std::string TrimRight(std::string_view text);                     // drop trailing blanks and NULs
std::string Trim(std::string_view text);                          // both ends
// True when the text holds a control character (codes 0..31 and 127): no
// name or code the player types may hold one.
bool HasControlCharacter(std::string_view text);

// Plain byte sum, as the checksums use it.
std::uint32_t ByteSum(std::span<const std::uint8_t> data);

// --- sequential reading cursor --------------------------------------------

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> data, std::size_t offset = 0)
        : data_(data), offset_(offset) {}

    std::int16_t int16();
    std::int32_t int32();
    std::uint8_t byte();
    std::string text(std::size_t length);
    std::span<const std::uint8_t> bytes(std::size_t length);
    void skip(std::size_t length);
    void seek(std::size_t offset);  // 0-based

    bool ok() const { return !failed_; }
    std::size_t offset() const { return offset_; }            // 0-based
    std::size_t errorOffset() const { return errorOffset_; }  // where the first failed read started
    std::size_t remaining() const { return failed_ ? 0 : data_.size() - offset_; }

private:
    bool take(std::size_t length);

    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
    bool failed_ = false;
    std::size_t errorOffset_ = 0;
};

}  // namespace vk
