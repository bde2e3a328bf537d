// A race's result file read whole into memory: the header, every section and
// its records, each one's place and extent checked against the file's length
// before anything of it is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/gen_record.h"

namespace vk {

// Sizes of the result file's parts, in bytes.
namespace rst {
inline constexpr std::size_t kSignatureLength = 8;
inline constexpr std::size_t kShipSize = 107;
inline constexpr std::size_t kContactSize = 34;
inline constexpr std::size_t kPlanetSize = 85;
inline constexpr std::size_t kStarbaseSize = 156;
inline constexpr std::size_t kMessageEntrySize = 6;
inline constexpr std::size_t kShipPositionCount = 999;
inline constexpr std::size_t kShipPositionSize = 8;
inline constexpr std::size_t kCombatSize = 100;
inline constexpr std::size_t kUfoSize = 78;
inline constexpr std::size_t kRaceNamesSize = 682;

inline constexpr int kMaxMessages = 5000;
inline constexpr int kMaxExtraContacts = 500;
inline constexpr int kKoreUfoCount = 100;     // objects 1..100 live in the KORE section
inline constexpr int kMaxUfoCount = 1000;     // the object table's size

// The blocks of the KORE section, in their order.
inline constexpr std::size_t kKoreMinefieldsSize = 4000;
inline constexpr std::size_t kKoreIonStormsSize = 600;
inline constexpr std::size_t kKoreExplosionsSize = 200;
inline constexpr std::size_t kKoreUfosSize = 7800;
inline constexpr std::size_t kKoreTagSize = 4;

inline constexpr const char* kExtendedMark = "VER3.5";
inline constexpr const char* kExtraContactsTag = "1120";
}  // namespace rst

// The sections in the order the unpacker takes them; a damage report names one.
enum class ResultSection {
    Header,
    Gen,
    Ships,
    Contacts,
    Planets,
    Starbases,
    Messages,
    ShipPositions,
    Combat,
    Kore,
    Skore,
};

const char* ResultSectionName(ResultSection section);

// A run of bytes of the file, 0-based.
struct Extent {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Where the header says each section lies (1-based positions as stored).
struct ResultHeader {
    std::int32_t ships = 0;
    std::int32_t contacts = 0;
    std::int32_t planets = 0;
    std::int32_t starbases = 0;
    std::int32_t messages = 0;
    std::int32_t shipPositions = 0;
    std::int32_t gen = 0;
    std::int32_t combat = 0;
    std::string signature;     // 8 characters
    std::int32_t kore = 0;     // extended results only
    std::int32_t leech = 0;
    std::int32_t skore = 0;
};

// The game status section.
struct ResultGen {
    std::string timestamp;               // 18 characters, MM-DD-YYYYHH:MM:SS
    std::array<RaceScore, kMaxRace> scores{};  // [race - 1]
    std::int16_t player = 0;
    std::string halfA;                   // 10 characters
    std::string halfB;                   // 10 characters
    std::int32_t shipRecordsSum = 0;
    std::int32_t planetRecordsSum = 0;
    std::int32_t starbaseRecordsSum = 0;
    std::int16_t turnNumber = 0;
    std::int16_t timestampCheck = 0;
};

// A counted run of fixed-size records.
struct RecordRun {
    std::int16_t count = 0;  // as stored; never negative once read
    std::size_t recordSize = 0;
    Extent records;          // count * recordSize bytes
};

// The map objects of an extended result.
struct ResultKore {
    Extent minefields;
    Extent ionStorms;
    Extent explosions;
    Extent raceNames;
    Extent ufos;                       // objects 1..100
    std::string tag;                   // 4 characters
    std::int32_t extraContactCount = 0;  // as the result gives it (with the tag only)
    Extent extraContacts;              // the first min(count, 500) contacts

    bool hasExtraContacts() const { return tag == rst::kExtraContactsTag; }
};

// The objects beyond 100 of an extended result.
struct ResultSkore {
    std::int16_t ufoCount = 0;  // as stored
    Extent ufos;                // objects 101..min(ufoCount, 1000)
};

struct ResultDamage {
    ResultSection section = ResultSection::Header;
    std::string what;         // one short phrase
    std::size_t offset = 0;   // 0-based place in the file where it was found
};

class ResultFile {
public:
    // Bytes of the file.
    std::span<const std::uint8_t> bytes(Extent extent) const;
    std::span<const std::uint8_t> record(const RecordRun& run, int index) const;  // index 0-based
    std::size_t size() const { return data.size(); }

    Bytes data;
    ResultHeader header;
    bool extended = false;
    std::int16_t subVersion = 0;  // extended results only
    ResultGen gen;
    RecordRun ships;
    RecordRun contacts;
    RecordRun planets;
    RecordRun starbases;
    std::int16_t messageCount = 0;   // as stored
    std::vector<Extent> messages;    // the texts of the first min(count, 5000) entries
    Extent shipPositions;            // 999 entries of 8 bytes
    RecordRun combat;
    std::optional<ResultKore> kore;  // extended results
    std::optional<ResultSkore> skore;  // extended results with a usable section; else skipped
    std::optional<Extent> leech;     // extended results with a usable section; else skipped
};

// The outcome of reading: the sections read before any damage, and the
// damage when there is one (the sections from the damaged one on are empty).
struct ResultRead {
    ResultFile file;
    std::optional<ResultDamage> damage;

    bool ok() const { return !damage.has_value(); }
};

// Reads a result file held in memory. Never reads outside `data`.
ResultRead ParseResultFile(Bytes data);

// Reads a result file from disk; a file that cannot be read is reported as
// damage of its header.
ResultRead ReadResultFile(const std::filesystem::path& path);

// The three record sums as the GEN section states them: byte sums of the ship
// records whose id lies in 1..999, of every planet and of every starbase.
std::int32_t RecordByteSum(std::span<const std::uint8_t> record);

// The numeric value of a signature's last two characters: their leading
// digits as a decimal number, 0 when there are none.
std::int16_t ResultSubVersion(const std::string& signature);

bool IsExtendedSignature(const std::string& signature);

}  // namespace vk
