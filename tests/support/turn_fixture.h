// Builds a race's work folder as a fresh unpack leaves it (record pairs,
// checksum table, game status file, outgoing messages), for turn compiler
// tests. Records are raw bytes in file layout; fields are set by offset.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

// A record of the given size, zero but for the fields set.
Bytes FixtureShip(int id, int owner);    // 107 bytes: id, owner, code "abc", warp 5, name "SHIP <id>"
Bytes FixturePlanet(int id, int owner);  // 85 bytes: owner, id, code "pfc", some stock
Bytes FixtureBase(int id, int owner);    // 156 bytes: id, owner, defense 10, techs 1

void SetInt16At(Bytes& record, std::size_t offset, int value);        // 0-based offset
void SetInt32At(Bytes& record, std::size_t offset, std::int32_t value);
void SetTextAt(Bytes& record, std::size_t offset, std::size_t length, const std::string& text);

// One outgoing message as the editor stores it.
struct FixtureMessage {
    bool live = true;
    std::string recipients;  // 12 characters of '0' / '1'
    std::string text;        // plain text; stored shifted and padded to 600
    int lengthField = 600;
};
// MESS35<n>.DAT with these messages, texts shifted by `shift`.
Bytes OutgoingMessageFile(const std::vector<FixtureMessage>& messages, int shift);

// A record file: count, records, 10-byte signature.
Bytes RecordFile(const std::vector<Bytes>& records, const std::string& signature = "SIGNATURE!");

struct RaceFolderFixture {
    int race = 3;
    std::string timestamp = "11-30-202621:15:07";
    int checkWord = 4711;
    int turnNumber = 12;
    std::vector<Bytes> ships, planets, bases;                  // current (.DAT)
    std::vector<Bytes> receivedShips, receivedPlanets, receivedBases;  // .DIS; empty = same as current
    std::optional<std::string> newPassword;                    // 10 stored characters
    std::vector<FixtureMessage> messages;
    int messageShift = 13;

    // Writes every file into `folder`; the checksums match the current records.
    void write(const std::filesystem::path& folder) const;
    // The game status file alone.
    Bytes genFile() const;
};

}  // namespace vk::test
