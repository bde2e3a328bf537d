// Minefields, ion storms, explosions and unidentified objects of the loaded
// race: their records in the map-object file KORE<n>.DAT and the extra-object
// file SKORE<n>.DAT, the tables filled from them at race load with their
// sanity clamps, and the friendly codes of own minefields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/contacts.h"
#include "store/race_tables.h"

namespace vk {

inline constexpr int kMaxMinefields = 500;
inline constexpr int kMaxIonStorms = 50;
inline constexpr int kMaxExplosions = 50;
inline constexpr int kMaxUfos = 1000;
inline constexpr int kUfosInMapFile = 100;

inline constexpr std::size_t kUfoRecordSize = 78;
inline constexpr std::size_t kUfoTextLength = 20;

// One unidentified object or chart marker.
// Each member is read from the record's bytes (DecodeUfoInto relies on it).
struct UfoRecord {
    std::int16_t Colour = 0;  // 0 = slot not in use
    std::string Name = std::string(kUfoTextLength, ' ');
    std::string Info1 = std::string(kUfoTextLength, ' ');
    std::string Info2 = std::string(kUfoTextLength, ' ');
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Warp = 0;
    std::int16_t Heading = 0;
    std::int16_t Unused1 = 0;  // carried, not read
    std::int16_t Unused2 = 0;
    std::int16_t Radius = 0;
    std::int16_t Unused3 = 0;

    bool operator==(const UfoRecord&) const = default;
};

UfoRecord DecodeUfo(std::span<const std::uint8_t> data);
void DecodeUfoInto(std::span<const std::uint8_t> data, UfoRecord& ufo);
void EncodeUfo(const UfoRecord& ufo, std::span<std::uint8_t> out);

struct MinefieldRecord {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Radius = 0;
    std::int16_t Owner = 0;                // 0 none, 1..11 a race, 12 web mines
    std::string FriendlyCode = "   ";      // set by AssignMinefieldCodes

    bool operator==(const MinefieldRecord&) const = default;
};

struct IonStormRecord {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Radius = 0;
    std::int16_t Voltage = 0;
    std::int16_t Warp = 0;
    std::int16_t Heading = 0;
    std::int16_t MoveDx = 0;  // not in the file: the one-turn movement
    std::int16_t MoveDy = 0;

    bool operator==(const IonStormRecord&) const = default;
};

struct ExplosionRecord {
    std::int16_t X = 0;
    std::int16_t Y = 0;

    bool operator==(const ExplosionRecord&) const = default;
};

// Disk forms in KORE<n>.DAT: minefield 8 bytes (X, Y, Radius, Owner), ion
// storm 12 bytes (X, Y, Radius, Voltage, Warp, Heading), explosion 4 bytes.
inline constexpr std::size_t kMinefieldRecordSize = 8;
inline constexpr std::size_t kIonStormRecordSize = 12;
inline constexpr std::size_t kExplosionRecordSize = 4;

MinefieldRecord DecodeMinefield(std::span<const std::uint8_t> data);
void EncodeMinefield(const MinefieldRecord& field, std::span<std::uint8_t> out);
IonStormRecord DecodeIonStorm(std::span<const std::uint8_t> data);
void EncodeIonStorm(const IonStormRecord& storm, std::span<std::uint8_t> out);
ExplosionRecord DecodeExplosion(std::span<const std::uint8_t> data);
void EncodeExplosion(const ExplosionRecord& explosion, std::span<std::uint8_t> out);

// Positions (1-based) in KORE<n>.DAT.
namespace kore {
inline constexpr std::size_t kMinefields = 103;
inline constexpr std::size_t kIonStorms = 4103;
inline constexpr std::size_t kExplosions = 4703;
inline constexpr std::size_t kUfos = 4903;
inline constexpr std::size_t kContactTag = 12703;
inline constexpr std::size_t kContactCount = 12723;
inline constexpr std::size_t kContacts = 12727;
inline constexpr const char* kContactTagText = "1120";
inline constexpr std::int32_t kMaxExtraContacts = 450;

constexpr std::size_t MinefieldPosition(int m) { return kMinefields + static_cast<std::size_t>(m - 1) * kMinefieldRecordSize; }
constexpr std::size_t IonStormPosition(int s) { return kIonStorms + static_cast<std::size_t>(s - 1) * kIonStormRecordSize; }
constexpr std::size_t ExplosionPosition(int e) { return kExplosions + static_cast<std::size_t>(e - 1) * kExplosionRecordSize; }
constexpr std::size_t UfoPosition(int u) { return kUfos + static_cast<std::size_t>(u - 1) * kUfoRecordSize; }
constexpr std::size_t ContactPosition(int k) { return kContacts + static_cast<std::size_t>(k - 1) * kTargetRecordSize; }
}  // namespace kore

// Positions (1-based) in SKORE<n>.DAT.
namespace skore {
inline constexpr std::size_t kTag = 97;
inline constexpr const char* kTagText = "yAmsz";
inline constexpr std::size_t kCount = 102;
inline constexpr std::size_t kSubVersion = 104;
inline constexpr std::size_t kUfos = 106;

// Object u (101 and up).
constexpr std::size_t UfoPosition(int u) { return kUfos + static_cast<std::size_t>(u - 101) * kUfoRecordSize; }
}  // namespace skore

// An unidentified object with its one-turn movement.
struct UfoEntry {
    UfoRecord record;
    std::int16_t MoveDx = 0;
    std::int16_t MoveDy = 0;
};

// The map objects of the loaded race. Each count is the highest index that
// passed its table's test; loops run 1..count and skip the entries that fail.
struct MapObjects {
    std::array<MinefieldRecord, kMaxMinefields + 1> minefields{};  // index 1..500
    std::array<IonStormRecord, kMaxIonStorms + 1> ionStorms{};     // 1..50
    std::array<ExplosionRecord, kMaxExplosions + 1> explosions{};  // 1..50
    std::vector<UfoEntry> ufos = std::vector<UfoEntry>(kMaxUfos + 1);  // 1..1000
    std::int16_t minefieldCount = 0;  // MinefieldCount
    std::int16_t ionStormCount = 0;   // IonStormCount
    std::int16_t explosionCount = 0;  // ExplosionCount
    std::int16_t ufoCount = 0;        // UfoCount
};

MapObjects& CurrentMapObjects();

// --- race load --------------------------------------------------------------

// Fills the minefields, storms, explosions and objects 1..100 from the bytes
// of KORE<n>.DAT (bytes past the end of the file read as 0), then appends the
// extra contacts it announces.
void ReadMapObjectFile(std::span<const std::uint8_t> file, MapObjects& objects, ContactLoadTarget& contacts);

// The extra contacts the load takes from a map-object file that announces
// `announced` of them: all when 1 to 450, none otherwise.
constexpr std::int32_t ExtraContactsTaken(std::int32_t announced) {
    return announced > 0 && announced <= kore::kMaxExtraContacts ? announced : 0;
}

// Adds objects 101..n from the bytes of SKORE<n>.DAT, as far as the object
// table (1000) and the file's whole records go; a count beyond either fails
// the step, the objects read are kept.
void ReadExtraObjectFile(std::span<const std::uint8_t> file, MapObjects& objects, const std::function<void()>& fail);

// --- minefield codes ---------------------------------------------------------

// Gives each of the race's minefields (and web mines for race 7) the friendly
// code of the nearest planet owned by the race that has an own record.
// `planetCode` reads that planet's friendly code from its record; it is asked
// at most once per planet.
void AssignMinefieldCodesTo(MapObjects& objects, const PlanetTable& planets, std::int16_t race,
                            const std::function<std::string(std::int16_t planetId)>& planetCode);

}  // namespace vk
