// Torpedoes and fighters at a starbase: building them from the planet's
// minerals and money on a scratch copy that is committed when the torpedo
// window closes, and moving them between the base and a ship at it.
//
// No stock ever passes 32767: a build or a move that would take a torpedo,
// fighter or ammunition count there is refused and nothing is spent or moved.
// A ship's torpedo type is checked against the torpedo table before it is
// used: a ship with launchers whose type is outside the table carries
// neither torpedoes nor fighters for loading.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

inline constexpr std::int16_t kMaximumBaseFighters = 60;
// SelectedKind of the torpedo window: fighters, or torpedo type 1..10.
inline constexpr std::int16_t kFighterKind = 0;

// The cost of one fighter: 3 kt tritanium, 2 kt molybdenum, 100 megacredits.
// A torpedo costs 1 kt of each mineral and its type's torpedo cost.
struct AmmunitionCost {
    std::int32_t duranium = 0, tritanium = 0, molybdenum = 0, megacredits = 0;
};
AmmunitionCost FighterCost();

// --- the torpedo window's copy ------------------------------------------------------------------

// PictureState of the torpedo window.
inline constexpr std::int16_t kTorpedoPicture = 1;
inline constexpr std::int16_t kFighterPicture = 2;

struct AmmunitionWorkspace {
    std::array<std::int16_t, kTorpedoCount> TorpedoStock{};  // type k at k - 1
    std::int16_t Fighters = 0;
    std::int32_t Duranium = 0;
    std::int32_t Tritanium = 0;
    std::int32_t Molybdenum = 0;
    std::int32_t Megacredits = 0;
    std::int16_t SelectedKind = kFighterKind;
    std::int16_t PictureState = kFighterPicture;
    std::int16_t planetId = 0;  // the planet it was filled for

    bool operator==(const AmmunitionWorkspace&) const = default;
};

// The copy of a base and its planet (Undo fills it again); the selection is
// kept.
void FillAmmunitionWorkspace(AmmunitionWorkspace& workspace, const StarbaseRecord& base, const PlanetRecord& planet);
// Copies the stock and fighters into the base and the minerals and money
// into the planet; false (nothing changes) unless both belong to the
// workspace's planet.
bool CommitAmmunitionWorkspace(const AmmunitionWorkspace& workspace, StarbaseRecord& base, PlanetRecord& planet);

// The torpedo window's close, any way: the copy goes into the working
// records of its planet, whose records are then written. False, and nothing
// changes, when the current planet is not the copy's.
bool CommitAmmunitionToRecords(const AmmunitionWorkspace& workspace, RecordState& records, const RaceTables& tables);

// A torpedo type the base may build: in the table and within its torpedo tech.
bool TorpedoTypeBuildable(int type, std::int16_t torpedoTech, const SpecTables& specs);

// Chooses the kind to build: fighters always, a torpedo type only while it
// is buildable. `selected` is false when nothing changed; `newPicture` is
// set when the picture changes between fighters and torpedoes (a switch
// between two torpedo types keeps it).
struct KindSelection {
    bool selected = false;
    bool newPicture = false;
};
KindSelection SelectAmmunitionKind(AmmunitionWorkspace& workspace, int kind, std::int16_t torpedoTech,
                                   const SpecTables& specs);

// `count` attempts (1, 10 or 100) to build one of the selected kind; an
// attempt the copy cannot pay, a fighter beyond the 60th or a stock at
// 32767 is skipped. Returns how many were built.
int BuildAmmunition(AmmunitionWorkspace& workspace, int count, std::int16_t torpedoTech, const SpecTables& specs);

// The window's texts for the selected kind: what one unit needs and its
// powers, and which picture shows it.
struct AmmunitionDetails {
    std::string duranium, tritanium, molybdenum, megacredits;  // "1 kt", "100 mc"
    std::string kill, explosive;                                // "1 gw"
    bool fighterPicture = true;  // the race's fighter picture, else "torp.bmp"
    bool operator==(const AmmunitionDetails&) const = default;
};
AmmunitionDetails DescribeAmmunition(std::int16_t kind, const SpecTables& specs);

// One row of the torpedo list: enabled within the tech, option colour 10
// and name colour 14, else both dark grey (8).
struct TorpedoRow {
    std::string name;
    std::string stock;  // plain
    bool enabled = false;
    int optionColour = 8;
    int nameColour = 8;
    bool operator==(const TorpedoRow&) const = default;
};
std::array<TorpedoRow, kTorpedoCount> DescribeTorpedoRows(const AmmunitionWorkspace& workspace,
                                                          std::int16_t torpedoTech, const SpecTables& specs);

// The fighter picture of a race ("qrx" + number + ".BMP"); 0 outside 1..11.
int FighterPictureNumber(int player);

// The help topic of the selection: 123 for fighters, else 9.
int AmmunitionHelpTopic(const AmmunitionWorkspace& workspace);

// --- loading a ship ------------------------------------------------------------------------------

enum class AmmunitionKind : std::int16_t { None = 0, Fighters = 1, Torpedoes = 2 };

// What the loading window moves for a ship: torpedoes of its type when it
// has launchers (they win over bays), else fighters when it has bays, else
// nothing. A ship with launchers whose torpedo type is outside the table is
// served nothing and `unknownTorpedoType` is set.
struct LoadingKind {
    AmmunitionKind kind = AmmunitionKind::None;
    std::int16_t torpedoType = 0;
    bool unknownTorpedoType = false;
};
LoadingKind LoadingKindOf(const ShipRecord& ship);

// What the loading window says when it stays closed for a ship whose
// torpedo type is not in the table.
std::string UnknownTorpedoTypeText(const ShipRecord& ship);

// The count the base holds of the kind (fighters, or the stock of the type).
std::int16_t BaseAmmunition(const StarbaseRecord& base, const LoadingKind& kind);

// Moves up to |amount| torpedoes or fighters: positive towards the ship
// (limited by its free cargo room and the base's count), negative towards
// the base (fighters limited to 60 at the base, and by what the ship
// carries). A move that would take a count past 32767 moves nothing.
// Returns the number moved, signed like `amount`.
int MoveAmmunition(ShipRecord& ship, StarbaseRecord& base, const LoadingKind& kind, int amount,
                   std::int32_t hullCargo);

// The amount of a key of the loading window: the right arrow (39) +1, the
// left arrow (37) -1, with Shift alone held ±100; any other key 0.
int LoadingKeyAmount(int keyCode, bool shiftAlone);

struct LoadingView {
    std::string name;       // lblName: the ship's 20-character name
    std::string hullName;   // lblClass: 30 characters
    std::string type;       // lblType: "Fighters" or the torpedo system's name
    std::string base;       // lblBaseTorp
    std::string ship;       // lblShipTorp
    std::string cargoRoom;  // lblCargoRoom
    bool operator==(const LoadingView&) const = default;
};
LoadingView DescribeLoading(const ShipRecord& ship, const StarbaseRecord& base, const LoadingKind& kind,
                            const SpecTables& specs);

// The starbase the program holds belongs to another planet than the current
// one, which has a starbase record: the held base is written back to its own
// record (when its planet has one) and the current planet's base is read.
// True when the base was exchanged.
bool BringCurrentBaseIn(RecordState& records, const RaceTables& tables);

}  // namespace vk
