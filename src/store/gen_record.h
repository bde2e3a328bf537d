// The race's game status file GEN<n>.DAT (GenRecord, 157 bytes, read and
// written field by field in place), the per-race unpacked flags of INIT.TMP,
// and the byte sums over a race's data-file pairs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "store/files.h"
#include "store/records.h"

namespace vk {

inline constexpr std::size_t kGenRecordSize = 157;
inline constexpr std::size_t kTimestampLength = 18;
inline constexpr std::size_t kHostValueLength = 10;  // HalfA, HalfB
inline constexpr std::size_t kNewPasswordLength = 10;
inline constexpr std::int16_t kNewPasswordWaiting = 13;

inline constexpr const char* kGenFileStem = "GEN";
inline constexpr const char* kInitFileName = "INIT.TMP";

struct RaceScore {
    std::int16_t Planets = 0;
    std::int16_t WarShips = 0;
    std::int16_t Freighters = 0;
    std::int16_t Starbases = 0;

    bool operator==(const RaceScore&) const = default;
};

// Texts hold their bytes exactly as stored; the encoder pads Timestamp,
// HalfA and HalfB with blanks and NewPassword with zero bytes.
struct GenRecord {
    std::string Timestamp = std::string(kTimestampLength, ' ');
    std::array<RaceScore, kMaxRace> Scores{};  // [race - 1]
    std::int16_t Player = 0;
    std::string HalfA = std::string(kHostValueLength, ' ');
    std::string HalfB = std::string(kHostValueLength, ' ');
    std::int32_t ShipFileSum = 0;
    std::int32_t PlanetFileSum = 0;
    std::int32_t BaseFileSum = 0;
    std::int16_t NewPasswordFlag = 0;  // 13 = a new password waits to be sent
    std::string NewPassword = std::string(kNewPasswordLength, '\0');
    std::int16_t TurnNumber = 0;
    std::int16_t TimestampCheck = 0;

    bool operator==(const GenRecord&) const = default;
};

enum class GenField {
    Timestamp,
    Scores,
    Player,
    HalfA,
    HalfB,
    ShipFileSum,
    PlanetFileSum,
    BaseFileSum,
    NewPasswordFlag,
    NewPassword,
    TurnNumber,
    TimestampCheck,
};

inline constexpr std::initializer_list<GenField> kAllGenFields = {
    GenField::Timestamp,     GenField::Scores,      GenField::Player,          GenField::HalfA,
    GenField::HalfB,         GenField::ShipFileSum, GenField::PlanetFileSum,   GenField::BaseFileSum,
    GenField::NewPasswordFlag, GenField::NewPassword, GenField::TurnNumber,    GenField::TimestampCheck,
};

// 1-based position and width of a field in the file.
struct GenFieldPlace {
    std::size_t position;
    std::size_t width;
};
GenFieldPlace GenFieldAt(GenField field);

// The whole 157-byte form (byte 129 is always zero), for building files.
GenRecord DecodeGen(std::span<const std::uint8_t> data);
void EncodeGen(const GenRecord& gen, std::span<std::uint8_t> out);

// In place: reads only the named fields (the others keep their defaults;
// bytes past the end of the file read as zero) or writes only the named
// fields. Writing returns false when the file cannot be written.
GenRecord ReadGenFields(const RandomAccessFile& file, std::initializer_list<GenField> fields);
bool WriteGenFields(RandomAccessFile& file, const GenRecord& gen, std::initializer_list<GenField> fields);

// GEN<n>.DAT of race n in a folder (name matched without regard to case).
std::filesystem::path GenFilePath(const std::filesystem::path& folder, int race);

// --- INIT.TMP -----------------------------------------------------------------

using UnpackedFlags = std::array<std::int16_t, kMaxRace>;  // [race - 1]; only 1 means unpacked

// The eleven flags; a missing file (or missing bytes) reads as 0.
UnpackedFlags ReadUnpackedFlags(const std::filesystem::path& gameFolder);
// Sets the flag of race 1..11 in place, creating the file when missing.
// False for a race outside 1..11 or when the file cannot be written.
bool WriteUnpackedFlag(const std::filesystem::path& gameFolder, int race, std::int16_t value);

// --- data-file sums -------------------------------------------------------------

// The sum of the unsigned values of every byte of stem + ".DIS" followed by
// stem + ".DAT" (the stem carries the folder, e.g. folder / "SHIP3"). A
// missing file counts as empty. Nothing when the sum does not fit in int32.
std::optional<std::int32_t> SumDataFilePair(const std::filesystem::path& stem);

// For every race flagged 1 in INIT.TMP of the game folder, rewrites the
// ship, planet and starbase pair sums of its GEN<n>.DAT (created when
// missing), letting window events run between pieces. False when a sum
// overflows or a file cannot be written; the other sums are still written.
bool WriteGenChecksums(const std::filesystem::path& gameFolder);
// The same for the loaded game's folder (CurrentSession().gameFolder).
bool WriteGenChecksums();

}  // namespace vk
