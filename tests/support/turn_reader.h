// A decoder of turn files for tests, written from the file format alone
// (it shares no code with the compiler): header, position table, command
// bodies, trailer, sum and tail block, with a reason when the file is not
// well formed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

struct DecodedCommand {
    int code = 0;
    int id = 0;
    std::int32_t position = 0;  // 1-based position of the code word in the file
    Bytes payload;
};

struct DecodedTurn {
    int race = 0;
    std::string timestamp;
    int checkWord = 0;
    std::vector<DecodedCommand> commands;
    std::size_t trailerStart = 0;  // 1-based T
    std::string signature;         // "VER3.500"
    Bytes blockA;
    Bytes filler;
    std::int32_t sum = 0;
    std::int32_t afterSum = 0;
    Bytes blockB;
    std::array<std::int32_t, 11> tail{};

    // The commands with a code, in file order.
    std::vector<DecodedCommand> withCode(int code) const;
    // The code sequence.
    std::vector<int> codes() const;
};

// The payload length of a command code; nullopt for an unknown code.
std::optional<std::size_t> TurnPayloadLength(int code);

// Decodes a whole turn file; nullopt and `error` when it is malformed.
std::optional<DecodedTurn> DecodeTurn(std::span<const std::uint8_t> file, std::string* error = nullptr);

// The file sum computed from the bytes up to the filler's end.
std::int32_t ComputeTurnSum(std::span<const std::uint8_t> file, std::size_t trailerStart, const std::string& timestamp,
                            std::int32_t start, std::int32_t multiplier);

// Little-endian reads of a payload (0-based offsets).
int PayloadInt16(const Bytes& payload, std::size_t offset);
std::int32_t PayloadInt32(const Bytes& payload, std::size_t offset);
std::string PayloadText(const Bytes& payload, std::size_t offset, std::size_t length);

}  // namespace vk::test
