// Builds result files for tests: any section content, correct record sums,
// the extended and older forms, sections in an order other than the
// header's, and damaged variants. Written from the file layout alone; it
// shares no code with the program's reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

// Records with the fields tests look at; every other byte is zero.
Bytes ShipRecordBytes(int id, int owner = 3, std::string_view name = "SHIP", int x = 1500, int y = 1600);
Bytes PlanetRecordBytes(int id, int owner = 3, std::string_view friendlyCode = "abc");
Bytes StarbaseRecordBytes(int id, int owner = 3);
Bytes ContactRecordBytes(int id, int owner = 5, std::string_view name = "CONTACT");
Bytes CombatRecordBytes(int seed);
Bytes UfoRecordBytes(int colour, std::string_view name = "OBJECT");
// A RACE.NM block: full, short and adjective names; blanks where empty.
Bytes RaceNamesBlock(std::string_view prefix);

struct ShipPosition {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t owner = 0;
    std::int16_t mass = 0;
};

// Everything a result file can hold. Counts follow the vectors unless an
// override says otherwise; sums are computed unless overridden.
struct ResultSpec {
    // Game status.
    std::string timestamp = "03-17-199914:05:59";
    std::array<std::int16_t, 44> scores{};
    std::int16_t player = 3;
    std::string halfA = "AAAAAAAAAA";
    std::string halfB = "Bq7!xZ0-m ";
    std::int16_t turnNumber = 12;
    std::int16_t timestampCheck = 4321;
    std::optional<std::int32_t> shipSum, planetSum, starbaseSum;

    std::vector<Bytes> ships, contacts, planets, starbases, combats;
    std::vector<Bytes> messages;  // texts as stored (already shifted)
    std::array<ShipPosition, 999> shipPositions{};

    // Form: the 8 signature characters decide; extended adds the three
    // trailing header positions and the map-object sections.
    std::string signature = "VER3.501";
    bool extended() const { return signature.rfind("VER3.5", 0) == 0; }

    // Map objects (extended).
    Bytes minefields = Bytes(4000, 0);
    Bytes ionStorms = Bytes(600, 0);
    Bytes explosions = Bytes(200, 0);
    Bytes raceNames = Bytes(682, ' ');
    Bytes ufos = Bytes(7800, 0);  // objects 1..100
    std::string koreTag = "1120";
    std::vector<Bytes> extraContacts;
    std::optional<std::int32_t> extraContactCount;  // the stored count, when not the vector's size

    // Objects from 101 on (extended); no section when ufoCount is unset.
    std::optional<std::int16_t> ufoCount;
    std::vector<Bytes> moreUfos;

    // The opaque block (extended); no section when unset.
    std::optional<Bytes> leech;
};

// 1-based positions of everything placed, for tests that patch the file.
struct ResultLayout {
    std::int32_t ships = 0, contacts = 0, planets = 0, starbases = 0, messages = 0, shipPositions = 0, gen = 0,
                 combat = 0, kore = 0, leech = 0, skore = 0;
    std::vector<std::int32_t> messageTexts;
};

struct BuiltResult {
    Bytes bytes;
    ResultLayout layout;
};

// Lays the sections out in an order unlike the header's, with a few filler
// bytes between them, and fills the header.
BuiltResult BuildResult(const ResultSpec& spec);

// A result with every kind of section filled, as large as the game allows.
ResultSpec FullResultSpec(int ships = 999, int planets = 500, int starbases = 500, int messages = 500,
                          int combats = 50);

// The ways a result can be damaged.
enum class Damage {
    ShipSum,                // GEN's ship records sum off by one
    PlanetSum,
    StarbaseSum,
    TruncatedShips,         // file cut inside the ship records
    TruncatedMapObjects,    // file cut inside the map objects
    NegativeShipCount,
    NegativePlanetCount,
    NegativeMessageCount,
    NegativeMessageLength,
    MessageOutsideFile,     // a message text that runs past the end
    SectionOutsideFile,     // the combat section's position beyond the end
    ZeroSectionPosition,    // the contacts' position 0
    NegativeExtraContacts,  // KORE's extra-contact count below 0
    TruncatedMoreObjects,   // SKORE objects that run past the end
    TooShortForHeader,
    TooManyPlanets,         // a planet count above the 500 planets of the game
};

// A damaged copy of a built result. The damage lies in the named spot; the
// rest stays as built (so the sums of other sections stay right).
Bytes Damaged(const BuiltResult& built, Damage damage);

// Every damage kind, for table tests.
std::vector<Damage> AllDamages();
const char* DamageName(Damage damage);

// Places of the optional SKORE and LEECH sections at and just past the limits
// of where they can be used: positions forged in the header, the LEECH length
// word forged. S is the file's length; positions are 1-based.
enum class OptionalPlace {
    SkoreAtZero,            // the host wrote none
    SkoreAtMinus5,
    SkoreAtFileLength,      // S
    SkoreBeyondFile,        // S + 1000
    SkoreAtLastTwoBytes,    // S - 1, count 90 there: the last place it fits
    LeechAtZero,
    LeechAtMinus1,
    LeechAtFileLength,      // S
    LeechBeyondFile,        // S + 1000
    LeechLengthWordCut,     // S - 2: its length word runs past the end
    LeechOneByteAtSMinus4,  // S - 4, length 1: ends at the last byte, but placed too late
    LeechTwoBytesAtSMinus5, // S - 5, length 2: the last place it may start
    LeechOneBytePastTheEnd, // its length one more than the bytes that follow
    LeechHugeLength,        // length 0x7FFFFFFF
    LeechZeroLength,
    LeechNegativeLength,
    LeechEndingAtLastByte,  // as built: its bytes end exactly at the file's last byte
};

// A copy of a built result with its optional sections placed so. The result
// must hold both sections, the LEECH one last in the file.
Bytes Placed(const BuiltResult& built, OptionalPlace place);

// Every place, with whether the format lets each section be used there (the
// section not forged is always usable), for table tests.
struct OptionalPlaceCase {
    OptionalPlace place;
    bool skoreUsed;
    bool leechUsed;
};
std::vector<OptionalPlaceCase> AllOptionalPlaces();
const char* OptionalPlaceName(OptionalPlace place);

}  // namespace vk::test
