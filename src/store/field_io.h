// Field readers and writers for the fixed-layout record codecs: each record
// kind lists its fields once, with their offsets, in one template function;
// FieldReader fills a record from its disk bytes and FieldWriter packs it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>


namespace vk::detail {

// How a reader hands texts over: exactly as stored, or with zero bytes (the
// never-written places of files laid out in advance) turned into blanks.
enum class StoredZeros { Keep, AsBlanks };

inline void RequireRecordSize(std::size_t have, std::size_t need, const char* what) {
    if (have < need) {
        throw std::length_error(std::string(what) + ": " + std::to_string(have) + " bytes given, " +
                                std::to_string(need) + " needed");
    }
}

// Offsets are 0-based from the first byte of the record.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> data, StoredZeros zeros = StoredZeros::Keep)
        : data_(data), zeros_(zeros) {}

    void i16(std::size_t offset, std::int16_t& value) const {
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(offset) | (byte(offset + 1) << 8)));
    }
    void i32(std::size_t offset, std::int32_t& value) const {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(byte(offset)) |
                                          static_cast<std::uint32_t>(byte(offset + 1)) << 8 |
                                          static_cast<std::uint32_t>(byte(offset + 2)) << 16 |
                                          static_cast<std::uint32_t>(byte(offset + 3)) << 24);
    }
    // Texts are kept exactly as stored, blanks included.
    void text(std::size_t offset, std::size_t width, std::string& value, char = ' ') const {
        const auto field = data_.subspan(offset, width);
        // Assigned as characters: the text's own buffer is reused, no
        // temporary text is built on the way (copied straight over a text
        // of the same length, as when a record is read over the one before).
        if (value.size() == field.size())
            std::memcpy(value.data(), field.data(), field.size());
        else
            value.assign(reinterpret_cast<const char*>(field.data()), field.size());
        if (zeros_ == StoredZeros::AsBlanks) std::replace(value.begin(), value.end(), '\0', ' ');
    }
    template <std::size_t N>
    void i16s(std::size_t offset, std::array<std::int16_t, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) i16(offset + 2 * i, values[i]);
    }

private:
    std::uint8_t byte(std::size_t offset) const { return data_[offset]; }

    std::span<const std::uint8_t> data_;
    StoredZeros zeros_;
};

class FieldWriter {
public:
    explicit FieldWriter(std::span<std::uint8_t> data) : data_(data) {}

    void i16(std::size_t offset, const std::int16_t& value) const { put(offset, static_cast<std::uint16_t>(value), 2); }
    void i32(std::size_t offset, const std::int32_t& value) const { put(offset, static_cast<std::uint32_t>(value), 4); }
    // Cut or padded by bytes to the field's width, so a text never spills
    // into the next field.
    void text(std::size_t offset, std::size_t width, const std::string& value, char pad = ' ') const {
        for (std::size_t i = 0; i < width; ++i) {
            data_[offset + i] = static_cast<std::uint8_t>(i < value.size() ? value[i] : pad);
        }
    }
    template <std::size_t N>
    void i16s(std::size_t offset, const std::array<std::int16_t, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) i16(offset + 2 * i, values[i]);
    }

private:
    void put(std::size_t offset, std::uint32_t value, std::size_t width) const {
        for (std::size_t i = 0; i < width; ++i, value >>= 8) data_[offset + i] = static_cast<std::uint8_t>(value & 0xFF);
    }

    std::span<std::uint8_t> data_;
};

// Decodes the first Size bytes of data through a field table called as
// fields(record, io); throws std::length_error when data is shorter.
template <class Rec, std::size_t Size, class Fields>
Rec DecodeFields(std::span<const std::uint8_t> data, Fields fields, const char* what,
                 StoredZeros zeros = StoredZeros::Keep) {
    RequireRecordSize(data.size(), Size, what);
    Rec r;
    fields(r, FieldReader(data.first(Size), zeros));
    return r;
}

// The same into an existing record, which first becomes a default record
// again: its texts keep their storage, so a file decoded record by record
// into one record allocates nothing per record.
template <class Rec, std::size_t Size, class Fields>
void DecodeFieldsInto(std::span<const std::uint8_t> data, Rec& r, Fields fields, const char* what,
                      StoredZeros zeros = StoredZeros::Keep) {
    RequireRecordSize(data.size(), Size, what);
    static const Rec blank{};
    r = blank;
    fields(r, FieldReader(data.first(Size), zeros));
}

// A reader of a record's single fields only (numbers and texts): arrays keep
// what they held.
class SingleFieldReader : public FieldReader {
public:
    using FieldReader::FieldReader;
    template <std::size_t N>
    void i16s(std::size_t, std::array<std::int16_t, N>&) const {}
};

// The single fields of a record read into an existing one as they are, with
// no reset first: for a pass over a file that looks at a few fields of each
// record.
template <class Rec, std::size_t Size, class Fields>
void DecodeSingleFieldsInto(std::span<const std::uint8_t> data, Rec& r, Fields fields, const char* what) {
    RequireRecordSize(data.size(), Size, what);
    fields(r, SingleFieldReader(data.first(Size)));
}

// Packs a record into the first Size bytes of out through the same table.
template <class Rec, std::size_t Size, class Fields>
void EncodeFields(const Rec& r, std::span<std::uint8_t> out, Fields fields, const char* what) {
    RequireRecordSize(out.size(), Size, what);
    fields(r, FieldWriter(out.first(Size)));
}

}  // namespace vk::detail
