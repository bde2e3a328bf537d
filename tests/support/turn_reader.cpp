/*
 * Decodes a turn file front to back and checks its structure on the way. DecodeTurn reads the
 * header, then walks the position table and the command bodies together, taking each payload's
 * length from TurnPayloadLength, and cuts the trailer into its blocks. The first mismatch ends the
 * decoding with a reason. The sum is only read there; ComputeTurnSum works it out separately, from
 * the same bytes and the decoded trailer start, for a test to compare.
 */
#include "support/turn_reader.h"

#include <map>

namespace vk::test {
namespace {

// Starts at the highest byte, so each shift makes room for the next lower one. Two-byte values are
// sign-extended: FF FF gives -1, not 65535. Nothing checks the range, so callers must have done
// so.
std::int32_t Le(std::span<const std::uint8_t> data, std::size_t offset, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | data[offset + static_cast<std::size_t>(i)];
    if (width == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(v);
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<std::size_t> TurnPayloadLength(int code) {
    // Lengths leave out the four bytes of code and id. Code 34 has a length of 0, which differs
    // from nullopt for an unknown code.
    static const std::map<int, std::size_t> lengths = {
        {1, 3},  {2, 2},   {3, 4},   {4, 2},   {5, 2},  {6, 2},  {7, 20}, {8, 14}, {9, 14}, {10, 2},
        {11, 2}, {12, 2},  {13, 2},  {14, 2},  {15, 2}, {16, 2}, {17, 2}, {18, 2}, {21, 3}, {22, 2},
        {23, 2}, {24, 2},  {25, 4},  {26, 4},  {27, 4}, {28, 4}, {29, 4}, {30, 4}, {31, 4}, {32, 2},
        {33, 2}, {34, 0},  {40, 2},  {41, 2},  {42, 2}, {43, 2}, {44, 18}, {45, 40}, {46, 20}, {47, 20},
        {48, 20}, {49, 2}, {50, 2},  {51, 2},  {52, 2}, {53, 14}, {54, 2}, {60, 604}, {61, 10},
    };
    const auto it = lengths.find(code);
    if (it == lengths.end()) return std::nullopt;
    return it->second;
}

std::vector<DecodedCommand> DecodedTurn::withCode(int code) const {
    std::vector<DecodedCommand> out;
    for (const auto& c : commands)
        if (c.code == code) out.push_back(c);
    return out;
}

std::vector<int> DecodedTurn::codes() const {
    std::vector<int> out;
    for (const auto& c : commands) out.push_back(c.code);
    return out;
}

std::optional<DecodedTurn> DecodeTurn(std::span<const std::uint8_t> file, std::string* error) {
    DecodedTurn turn;
    if (file.size() < 28 + 572) {
        Fail(error, "shorter than header and trailer");
        return std::nullopt;
    }
    turn.race = Le(file, 0, 2);
    const std::int32_t nc = Le(file, 2, 4);
    turn.timestamp.assign(reinterpret_cast<const char*>(file.data() + 6), 18);
    turn.checkWord = Le(file, 26, 2);
    // The sign is tested first, since a negative count would turn into a huge size in the cast.
    if (nc < 0 || 29 + 4 * static_cast<std::size_t>(nc) > file.size()) {
        Fail(error, "command count out of range");
        return std::nullopt;
    }
    // With commands, a zero byte and the table follow the 28-byte header: two commands put the
    // first body at 30 + 8 = 38. Without any, both are left out and the trailer starts at 29.
    std::size_t next = nc == 0 ? 29 : 30 + 4 * static_cast<std::size_t>(nc);  // 1-based position after the table
    if (nc > 0 && file[28] != 0) {
        Fail(error, "byte 29 is not zero");
        return std::nullopt;
    }
    for (std::int32_t k = 0; k < nc; ++k) {
        const std::int32_t pos = Le(file, 29 + 4 * static_cast<std::size_t>(k), 4);
        // Bodies must lie back to back in table order, so gaps, overlaps and reordered entries are
        // refused.
        if (pos != static_cast<std::int32_t>(next)) {
            Fail(error, "table entry " + std::to_string(k + 1) + " does not point at the next body");
            return std::nullopt;
        }
        if (next + 3 > file.size()) {
            Fail(error, "body past the end");
            return std::nullopt;
        }
        DecodedCommand c;
        c.position = pos;
        c.code = Le(file, next - 1, 2);
        c.id = Le(file, next + 1, 2);
        const auto length = TurnPayloadLength(c.code);
        if (!length || next + 3 + *length > file.size()) {
            Fail(error, "unknown code " + std::to_string(c.code) + " or body past the end");
            return std::nullopt;
        }
        c.payload.assign(file.begin() + static_cast<std::ptrdiff_t>(next + 3),
                         file.begin() + static_cast<std::ptrdiff_t>(next + 3 + *length));
        // Code and id take 4 bytes: a body at 38 with a 3-byte payload puts the next at 45.
        next += 4 + *length;
        turn.commands.push_back(std::move(c));
    }
    turn.trailerStart = next;
    const std::size_t t = next - 1;  // 0-based
    // An exact match, so extra bytes after the tail fail too. It also keeps every slice below
    // within the file.
    if (file.size() != t + 572) {
        Fail(error, "file length is not trailer start + 571");
        return std::nullopt;
    }
    const auto slice = [&](std::size_t from, std::size_t n) {
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(t + from),
                     file.begin() + static_cast<std::ptrdiff_t>(t + from + n));
    };
    const Bytes sig = slice(0, 8);
    turn.signature.assign(sig.begin(), sig.end());
    turn.blockA = slice(8, 208);
    turn.filler = slice(216, 100);
    turn.sum = Le(file, t + 316, 4);
    turn.afterSum = Le(file, t + 320, 4);
    turn.blockB = slice(324, 204);
    for (std::size_t j = 0; j < 11; ++j) turn.tail[j] = Le(file, t + 528 + 4 * j, 4);
    return turn;
}

// Timestamp characters count twice: weighted by the multiplier here, and as plain bytes within the
// file. Unsigned arithmetic lets the sum wrap around without undefined behaviour. The file must
// reach the filler's end.
std::int32_t ComputeTurnSum(std::span<const std::uint8_t> file, std::size_t trailerStart, const std::string& timestamp,
                            std::int32_t start, std::int32_t multiplier) {
    std::uint32_t sum = static_cast<std::uint32_t>(start);
    for (unsigned char c : timestamp) sum += static_cast<std::uint32_t>(c) * static_cast<std::uint32_t>(multiplier);
    const std::size_t last = trailerStart + 315;  // 1-based, the last filler byte
    for (std::size_t p = 1; p <= last; ++p) sum += file[p - 1];
    return static_cast<std::int32_t>(sum);
}

int PayloadInt16(const Bytes& payload, std::size_t offset) { return Le(payload, offset, 2); }
std::int32_t PayloadInt32(const Bytes& payload, std::size_t offset) { return Le(payload, offset, 4); }
std::string PayloadText(const Bytes& payload, std::size_t offset, std::size_t length) {
    return std::string(payload.begin() + static_cast<std::ptrdiff_t>(offset),
                       payload.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

}  // namespace vk::test
