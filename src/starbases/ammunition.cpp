/*
 * Builds fighters and torpedoes at a starbase and moves them between the base and a ship. Building
 * works on a workspace: FillAmmunitionWorkspace copies the stocks and the planet's resources into
 * it, SelectAmmunitionKind and BuildAmmunition change only that copy, and a commit writes it back
 * after checking that it belongs to the same base and planet. Loading has no such copy:
 * LoadingKindOf decides what the ship carries, and MoveAmmunition changes the ship and base
 * records at once. BringCurrentBaseIn exchanges the starbase held in the work record for that of
 * the current planet.
 */
#include "starbases/ammunition.h"

#include <algorithm>
#include <cstdlib>

#include "planets/planet_selection.h"
#include "starbases/build_workspace.h"
#include "store/number_text.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

constexpr int kRightArrow = 39;
constexpr int kLeftArrow = 37;
constexpr int kShiftStep = 100;
constexpr int kEnabledOptionColour = 10;
constexpr int kEnabledNameColour = 14;

// Indexed by the player number. FighterPictureNumber answers 0 itself for numbers outside the
// races, so element 0 is not read.
constexpr int kFighterPictures[] = {0, 34, 81, 82, 82, 80, 92, 96, 111, 125, 130, 145};

bool IsTorpedoType(int type) { return type >= 1 && type <= kTorpedoCount; }

// Torpedo types count from 1 and the array from 0. The type is not checked here, so callers have
// to make sure of it with IsTorpedoType or TorpedoTypeBuildable first.
std::int16_t& TorpedoStockOf(std::array<std::int16_t, kTorpedoCount>& stock, int type) {
    return stock[static_cast<std::size_t>(type - 1)];
}

// A torpedo takes one kiloton of each mineral whatever its type; only the megacredits differ.
AmmunitionCost TorpedoCost(int type, const SpecTables& specs) { return {1, 1, 1, TorpedoSpecOf(specs, type).TorpedoCost}; }

bool Covers(const AmmunitionWorkspace& w, const AmmunitionCost& c) {
    return w.Duranium >= c.duranium && w.Tritanium >= c.tritanium && w.Molybdenum >= c.molybdenum &&
           w.Megacredits >= c.megacredits;
}

// Subtracts without looking, so Covers must have agreed first or a resource would fall below 0.
void Pay(AmmunitionWorkspace& w, const AmmunitionCost& c) {
    w.Duranium -= c.duranium;
    w.Tritanium -= c.tritanium;
    w.Molybdenum -= c.molybdenum;
    w.Megacredits -= c.megacredits;
}

// One attempt at one unit of the selected kind.
bool BuildOne(AmmunitionWorkspace& w, const SpecTables& specs) {
    if (w.SelectedKind == kFighterKind) {
        if (w.Fighters >= kMaximumBaseFighters || !Covers(w, FighterCost())) return false;
        Pay(w, FighterCost());
        ++w.Fighters;
        return true;
    }
    std::int16_t& stock = TorpedoStockOf(w.TorpedoStock, w.SelectedKind);
    const AmmunitionCost cost = TorpedoCost(w.SelectedKind, specs);
    if (stock >= kStockLimit || !Covers(w, cost)) return false;
    Pay(w, cost);
    ++stock;
    return true;
}

std::string AmmunitionKilotons(int n) { return PlainForm(n) + " kt"; }
std::string Gigawatts(int n) { return PlainForm(n) + " gw"; }

// The amount both counts allow, never taking the receiving count past 32767.
int Transfer(std::int16_t& from, std::int16_t& to, int wanted) {
    const int n = std::min<int>(wanted, from);
    // At the ceiling the move is refused whole, not shortened: 100 wanted from a stock of 500 into
    // a count of 32700 would make 32800, so nothing moves and the result is 0. A wanted amount of
    // 0 or less also moves nothing.
    if (n < 1 || to + n > kStockLimit) return 0;
    from = static_cast<std::int16_t>(from - n);
    to = static_cast<std::int16_t>(to + n);
    return n;
}

}  // namespace

AmmunitionCost FighterCost() { return {0, 3, 2, 100}; }

// --- the torpedo window's copy --------------------------------------------------------------------

void FillAmmunitionWorkspace(AmmunitionWorkspace& w, const StarbaseRecord& base, const PlanetRecord& planet) {
    w.TorpedoStock = base.TorpedoStock;
    w.Fighters = base.Fighters;
    TakePlanetResources(planet, w);
}

bool CommitAmmunitionWorkspace(const AmmunitionWorkspace& w, StarbaseRecord& base, PlanetRecord& planet) {
    // The check comes before the first write, so a workspace of another base or planet leaves both
    // records as they were.
    if (!BelongsTo(w, base, planet)) return false;
    base.TorpedoStock = w.TorpedoStock;
    base.Fighters = w.Fighters;
    GivePlanetResources(w, planet);
    return true;
}

bool CommitAmmunitionToRecords(const AmmunitionWorkspace& w, RecordState& records, const RaceTables& tables) {
    // The planet number is compared first, and the work records are changed only if it matches.
    // CommitCurrentPlanet then acts on the current planet, which must be the one the workspace was
    // filled from.
    if (records.CurrentPlanetId != w.planetId || !CommitAmmunitionWorkspace(w, records.WorkBase, records.WorkPlanet)) {
        return false;
    }
    CommitCurrentPlanet(records, tables);
    return true;
}

bool TorpedoTypeBuildable(int type, std::int16_t torpedoTech, const SpecTables& specs) {
    // The range test has to come first, because it keeps an invalid type from reaching the torpedo
    // table.
    return IsTorpedoType(type) && TorpedoSpecOf(specs, type).TechLevel <= torpedoTech;
}

// A kind that cannot be built is refused and the earlier selection stays. The second result tells
// whether the picture has to change, which happens between fighters and torpedoes but not between
// two torpedo types.
KindSelection SelectAmmunitionKind(AmmunitionWorkspace& w, int kind, std::int16_t torpedoTech,
                                   const SpecTables& specs) {
    if (kind != kFighterKind && !TorpedoTypeBuildable(kind, torpedoTech, specs)) return {};
    const std::int16_t picture = kind == kFighterKind ? kFighterPicture : kTorpedoPicture;
    const bool newPicture = picture != w.PictureState;
    w.PictureState = picture;
    w.SelectedKind = static_cast<std::int16_t>(kind);
    return {true, newPicture};
}

int BuildAmmunition(AmmunitionWorkspace& w, int count, std::int16_t torpedoTech, const SpecTables& specs) {
    // The kind is tested again against the tech level passed in now, so BuildOne gets only a kind
    // it can index with.
    if (w.SelectedKind != kFighterKind && !TorpedoTypeBuildable(w.SelectedKind, torpedoTech, specs)) return 0;
    int built = 0;
    // Builds as many as the resources allow, not all or nothing. Ten fighters ordered with 350
    // megacredits and plenty of minerals give 3, with 50 megacredits left over; the remaining
    // attempts fail without cost.
    for (int attempt = 0; attempt < count; ++attempt) built += BuildOne(w, specs) ? 1 : 0;
    return built;
}

AmmunitionDetails DescribeAmmunition(std::int16_t kind, const SpecTables& specs) {
    // Any kind that is no torpedo type is described as fighters, whose two power figures are fixed
    // at 1.
    if (!IsTorpedoType(kind)) {
        const AmmunitionCost f = FighterCost();
        return {AmmunitionKilotons(f.duranium), AmmunitionKilotons(f.tritanium), AmmunitionKilotons(f.molybdenum), PlainForm(f.megacredits) + " mc",
                Gigawatts(1), Gigawatts(1), true};
    }
    const TorpedoSpec& t = TorpedoSpecOf(specs, kind);
    return {AmmunitionKilotons(1), AmmunitionKilotons(1), AmmunitionKilotons(1), PlainForm(t.TorpedoCost) + " mc",
            Gigawatts(t.KillPower), Gigawatts(t.DamagePower), false};
}

std::array<TorpedoRow, kTorpedoCount> DescribeTorpedoRows(const AmmunitionWorkspace& w, std::int16_t torpedoTech,
                                                          const SpecTables& specs) {
    std::array<TorpedoRow, kTorpedoCount> rows{};
    for (int k = 1; k <= kTorpedoCount; ++k) {
        TorpedoRow& row = rows[static_cast<std::size_t>(k - 1)];
        row.name = TorpedoSpecOf(specs, k).Name;
        row.stock = PlainForm(w.TorpedoStock[static_cast<std::size_t>(k - 1)]);
        row.enabled = TorpedoTypeBuildable(k, torpedoTech, specs);
        // Rows that cannot be built keep the colours a TorpedoRow starts with.
        if (row.enabled) {
            row.optionColour = kEnabledOptionColour;
            row.nameColour = kEnabledNameColour;
        }
    }
    return rows;
}

int FighterPictureNumber(int player) { return player >= 1 && player <= kMaxRace ? kFighterPictures[player] : 0; }

int AmmunitionHelpTopic(const AmmunitionWorkspace& w) { return w.SelectedKind == kFighterKind ? 123 : 9; }

// --- loading a ship ---------------------------------------------------------------------------------

LoadingKind LoadingKindOf(const ShipRecord& ship) {
    // Launchers go before bays: a ship with both loads torpedoes. If its torpedo type is unknown
    // it loads nothing, and the flag is set instead of falling back to fighters.
    if (ship.TorpedoLaunchers > 0) {
        if (!IsTorpedoType(ship.TorpedoType)) return {AmmunitionKind::None, 0, true};
        return {AmmunitionKind::Torpedoes, ship.TorpedoType, false};
    }
    if (ship.FighterBays > 0) return {AmmunitionKind::Fighters, 0, false};
    return {};
}

std::string UnknownTorpedoTypeText(const ShipRecord& ship) {
    return "Ship ID#" + StrForm(ship.Id) + " carries torpedo type" + StrForm(ship.TorpedoType) +
           ", which is not in the torpedo table: no torpedoes or fighters can be loaded.";
}

std::int16_t BaseAmmunition(const StarbaseRecord& base, const LoadingKind& kind) {
    if (kind.kind == AmmunitionKind::Fighters) return base.Fighters;
    if (kind.kind == AmmunitionKind::Torpedoes && IsTorpedoType(kind.torpedoType)) {
        return base.TorpedoStock[static_cast<std::size_t>(kind.torpedoType - 1)];
    }
    return 0;
}

// A positive amount loads the ship from the base, a negative one unloads it, and the result has
// the same sign. Asking for 100 with 45 in stock and room for 60 returns 45.
int MoveAmmunition(ShipRecord& ship, StarbaseRecord& base, const LoadingKind& kind, int amount,
                   std::int32_t hullCargo) {
    std::int16_t* stock = nullptr;
    if (kind.kind == AmmunitionKind::Fighters) stock = &base.Fighters;
    if (kind.kind == AmmunitionKind::Torpedoes && IsTorpedoType(kind.torpedoType)) {
        stock = &TorpedoStockOf(base.TorpedoStock, kind.torpedoType);
    }
    if (!stock || amount == 0) return 0;
    const int wanted = std::min(std::abs(amount), 100000);
    if (amount > 0) {
        const std::int32_t room = FreeCargoRoom(hullCargo, ship);
        // An overfull ship can have negative room, which counts as 0 and so loads nothing.
        return Transfer(*stock, ship.Ammunition, std::min<std::int32_t>(wanted, std::max(room, 0)));
    }
    int limit = wanted;
    // Fighters going back must fit under the base's own ceiling. A base already at it gives a
    // limit of 0, and Transfer moves nothing.
    if (kind.kind == AmmunitionKind::Fighters) limit = std::min<int>(limit, kMaximumBaseFighters - base.Fighters);
    return -Transfer(ship.Ammunition, *stock, limit);
}

// The signs match MoveAmmunition: the right arrow loads the ship and the left arrow unloads it.
int LoadingKeyAmount(int keyCode, bool shiftAlone) {
    const int step = shiftAlone ? kShiftStep : 1;
    if (keyCode == kRightArrow) return step;
    if (keyCode == kLeftArrow) return -step;
    return 0;
}

LoadingView DescribeLoading(const ShipRecord& ship, const StarbaseRecord& base, const LoadingKind& kind,
                            const SpecTables& specs) {
    LoadingView v;
    v.name = ship.Name;
    const HullSpec& hull = HullSpecOf(specs, ship.Hull);
    v.hullName = hull.Name;
    v.type = kind.kind == AmmunitionKind::Torpedoes ? TorpedoSpecOf(specs, kind.torpedoType).Name : "Fighters";
    v.base = PlainForm(BaseAmmunition(base, kind));
    v.ship = PlainForm(ship.Ammunition);
    v.cargoRoom = PlainForm(FreeCargoRoom(hull.Cargo, ship));
    return v;
}

// True only when another base was really read in. It is false when the base is already held, or
// when the current planet is invalid or has no base; the work record then stays as it is.
bool BringCurrentBaseIn(RecordState& records, const RaceTables& tables) {
    const std::int16_t current = records.CurrentPlanetId;
    const std::int16_t held = records.WorkBase.Id;
    if (held == current || !IsPlanetId(current)) return false;
    const std::int16_t currentRecord = tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex;
    if (currentRecord < 1) return false;
    if (IsPlanetId(held)) {
        const std::int16_t heldRecord = tables.planets[static_cast<std::size_t>(held)].BaseRecordIndex;
        if (heldRecord >= 1) {
            // Puts the current planet number back when this block ends, even if the write throws,
            // and so before ReadBase runs below.
            struct Restore {
                RecordState& r;
                std::int16_t id;
                ~Restore() { r.CurrentPlanetId = id; }
            } restore{records, current};
            // The held base is written under its own planet's number, which has to be the current
            // one during the write. This must come before ReadBase, which replaces the work record
            // and would lose the changes made to the held base.
            records.CurrentPlanetId = held;
            WriteStarbaseRecord(records, heldRecord);
        }
    }
    ReadBase(records, currentRecord);
    return true;
}

}  // namespace vk
