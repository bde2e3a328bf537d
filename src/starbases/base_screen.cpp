/*
 * Picks the starbase to show and turns race tables, records and a scan-map offset into captions
 * and button states, without touching a window. ChooseShownBase finds the base and
 * RefreshBaseRecords, which alone changes the RecordState, brings its records in.
 * DescribeBaseScreen then starts from DescribeBaseFigures and adds the shipyard, the ships at the
 * base, the point buttons and the build order picture. Ids count from 1, and a returned id of 0
 * means that none qualifies.
 */
#include "starbases/base_screen.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "planets/planet_selection.h"
#include "store/bytes.h"
#include "store/fatal.h"
#include "store/notes_auto.h"
#include "store/number_text.h"
#include "store/record_access.h"

namespace vk {
namespace {

// Candidates the refresh's search looks at before it gives up.
constexpr int kRefreshCandidates = 510;

// Indexes without a range check, so the id must already have passed IsPlanetId or IsShownPlanet,
// or come from a loop bounded by kMaxPlanetId.
const PlanetEntry& Entry(const RaceTables& tables, int id) { return tables.planets[static_cast<std::size_t>(id)]; }

// Not a modulo: whatever lies above 500 becomes 1 and whatever lies below 1 becomes 500. StepBase
// moves by one id at a time, so the distance past the end does not matter.
int Wrapped(int id) {
    if (id > kMaxPlanetId) return 1;
    if (id < 1) return kMaxPlanetId;
    return id;
}

std::string BaseKilotons(std::int64_t amount) { return PlainForm(amount) + " kT"; }

bool FitsInt16(std::int64_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// The point (dx, dy) from the planet, when it fits 16-bit numbers.
std::optional<std::pair<std::int16_t, std::int16_t>> PointFrom(const PlanetEntry& at, std::int32_t dx, std::int32_t dy) {
    // Widened to 64 bits before adding, so a large offset cannot overflow the sum. With X 32000
    // and dx 1000 the sum is 33000, above 32767, and there is no point; a plain narrowing cast
    // would give an unrelated coordinate.
    const std::int64_t qx = std::int64_t{at.X} + dx, qy = std::int64_t{at.Y} + dy;
    if (!FitsInt16(qx) || !FitsInt16(qy)) return std::nullopt;
    return std::pair{static_cast<std::int16_t>(qx), static_cast<std::int16_t>(qy)};
}

// Held to 0..kMaxShipId so that loops from ship 1 to this id stay in range whatever count the
// table carries; with 0 they do not run.
int LastShip(const RaceTables& tables) { return std::clamp<int>(tables.shipCount, 0, kMaxShipId); }

// Step 11: own ships at the base, and whether one of them carries bays or launchers.
void DescribeShipsAtBase(const PlanetEntry& at, const BaseScreenSources& s, BaseScreenView& v) {
    for (int id = 1; id <= LastShip(s.tables); ++id) {
        const ShipEntry& e = s.tables.ships[static_cast<std::size_t>(id)];
        if (e.X != at.X || e.Y != at.Y || e.Owner <= 0 || e.Owner != s.player) continue;
        v.cmdShip = true;
        // A ship without a record still turns on cmdShip, but its bays and launchers cannot be
        // read. Once cmdLoadTorp is true the later ships are skipped, which saves record reads and
        // keeps the plain assignment below from setting it back to false.
        if (v.cmdLoadTorp || e.RecordIndex <= 0) continue;
        const ShipRecord ship = s.ownShip(static_cast<std::int16_t>(id));
        v.cmdLoadTorp = ship.FighterBays > 0 || ship.TorpedoLaunchers > 0;
    }
}

}  // namespace

// --- which base ---------------------------------------------------------------------------------------

bool IsShownBase(const RaceTables& tables, std::int16_t player, int id) {
    // IsShownPlanet must stay first: Entry is indexed only for an id that has passed it.
    return IsShownPlanet(tables, player, id) && Entry(tables, id).BaseRecordIndex > 0;
}

std::int16_t ChooseShownBase(const RaceTables& tables, std::int16_t player, std::int16_t currentId) {
    // The current id is itself the first candidate, unlike in StepBase. With 499 current and the
    // only base at 3, the search tries 499, 500, 1, 2 and 3; its 510 tries cover the whole circle
    // of 500 ids.
    int candidate = std::clamp<int>(currentId, 0, kMaxPlanetId + 1);
    for (int tries = 0; tries < kRefreshCandidates; ++tries, ++candidate) {
        if (candidate > kMaxPlanetId) candidate = 1;
        if (IsShownBase(tables, player, candidate)) return static_cast<std::int16_t>(candidate);
    }
    return 0;
}

std::int16_t StepBase(StepDirection direction, const RaceTables& tables, std::int16_t player,
                      std::int16_t currentId) {
    const int step = direction == StepDirection::Next ? 1 : -1;
    // An id outside the range starts just beyond one end: from 0, Next tries 1 first and Previous
    // tries 500.
    int candidate = std::clamp<int>(currentId, 0, kMaxPlanetId + 1);
    for (int tries = 0; tries < kMaxPlanetId; ++tries) {
        candidate = Wrapped(candidate + step);
        // Back at the start, so no other base exists. A start outside 1..500 is never met again,
        // and then the limit of kMaxPlanetId tries ends the loop.
        if (candidate == currentId) break;
        if (IsShownBase(tables, player, candidate)) return static_cast<std::int16_t>(candidate);
    }
    return 0;
}

std::int16_t RefreshBaseRecords(RecordState& records, const RaceTables& tables, std::int16_t player) {
    const std::int16_t found = ChooseShownBase(tables, player, records.CurrentPlanetId);
    // Must come before LoadCurrentPlanet, which replaces the current records; changes not yet
    // written back would be lost. It also runs when no base is found.
    CommitCurrentPlanet(records, tables);
    if (found == 0) {
        // Having no base is fatal only when no planet is current either. Otherwise the caller gets
        // 0 and the current planet stays loaded.
        if (records.CurrentPlanetId == 0) RaiseFatal("ERROR LOADING PLANET DATA!");
        return 0;
    }
    LoadCurrentPlanet(records, tables, found);
    return found;
}

std::int16_t BaseJumpTarget(const RaceTables& tables, std::int16_t player, std::int16_t jumpTarget,
                            std::int16_t currentId) {
    // The target needs no starbase here, only the current planet does. IsPlanetId guards the Entry
    // lookup that follows it.
    if (!IsShownPlanet(tables, player, jumpTarget) || !IsPlanetId(currentId) ||
        Entry(tables, currentId).BaseRecordIndex <= 0) {
        return 0;
    }
    return jumpTarget;
}

// --- the refresh's captions -------------------------------------------------------------------------

BaseScreenView DescribeBaseFigures(const PlanetRecord& planet, const StarbaseRecord& base) {
    BaseScreenView v;
    v.lblDefense = StrForm(base.Defense);
    v.lblDamage = StrForm(base.Damage);
    v.lblFighters = StrForm(base.Fighters);
    v.lblHtech = StrForm(base.HullTech);
    v.lblEtech = StrForm(base.EngineTech);
    v.lblWtech = StrForm(base.BeamTech);
    v.lblTtech = StrForm(base.TorpedoTech);
    // The bars take the bare tech numbers, while the labels above show the same fields as text.
    v.scrollHulls = base.HullTech;
    v.scrollEngines = base.EngineTech;
    v.scrollWeapon = base.BeamTech;
    v.scrollTorpedoes = base.TorpedoTech;
    v.lblEleN = BaseKilotons(planet.Neutronium);
    v.lblEleD = BaseKilotons(planet.Duranium);
    v.lblEleT = BaseKilotons(planet.Tritanium);
    v.lblEleM = BaseKilotons(planet.Molybdenum);
    v.lblMoney = BaseMoneyText(planet.Megacredits);
    v.lblEleS = BaseSuppliesText(planet.Supplies);
    return v;
}

BaseScreenView DescribeBaseScreen(const PlanetRecord& planet, const StarbaseRecord& base,
                                  const BaseScreenSources& s) {
    BaseScreenView v = DescribeBaseFigures(planet, base);
    v.lblPlanet = "Star base " + s.planetName;
    v.lblID = "# " + StrForm(s.planetId);
    v.lblFcode = " " + planet.FriendlyCode;
    // The shipyard labels fetch a ship's name through ownShip, the same callback that
    // DescribeShipsAtBase uses to look for bays and launchers.
    v.shipyard = DescribeShipyard(base, s.tables.ships, [&](std::int16_t id) { return s.ownShip(id).Name; });
    v.missionIndex = BaseMissionIndex(base);
    // Without a valid planet id there is no position to compare: cmdShip and cmdLoadTorp stay
    // false, and cmdV and cmdX stay empty, which leaves those buttons as they are.
    if (IsPlanetId(s.planetId)) {
        DescribeShipsAtBase(Entry(s.tables, s.planetId), s, v);
        const BasePointButtons point = DescribeBasePointButtons(s.tables, s.player, s.planetId, s.pointDx, s.pointDy);
        v.cmdV = point.cmdV;
        v.cmdX = point.cmdX;
    }
    v.buildPicture = DescribeBuildOrder(base.BuildOrder, s.specs).picture;
    v.ledNOTE = s.hasNote;
    v.defenseButtons = DefenseButtonsEnabled(base);
    return v;
}

std::int16_t BaseAtPoint(const RaceTables& tables, std::int16_t player, std::int16_t planetId, std::int32_t dx,
                         std::int32_t dy) {
    if (!IsPlanetId(planetId)) return 0;
    const auto point = PointFrom(Entry(tables, planetId), dx, dy);
    if (!point) return 0;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = Entry(tables, id);
        // Excluding planetId matters for the offset (0, 0), where the planet would otherwise find
        // itself. If several bases share the point, the lowest id wins.
        if (id != planetId && p.X == point->first && p.Y == point->second && p.Owner == player &&
            p.BaseRecordIndex > 0)
            return static_cast<std::int16_t>(id);
    }
    return 0;
}

BasePointButtons DescribeBasePointButtons(const RaceTables& tables, std::int16_t player, std::int16_t planetId,
                                          std::int32_t dx, std::int32_t dy) {
    if (!IsPlanetId(planetId)) return {};
    const auto point = PointFrom(Entry(tables, planetId), dx, dy);
    // Both values stay empty here, which differs from false: false disables a button, empty leaves
    // it alone.
    if (!point) return {};
    bool ship = false;
    // Stops at the first ship found, since only its presence counts. At offset (0, 0) ships at the
    // planet itself count too.
    for (int id = 1; id <= LastShip(tables) && !ship; ++id) {
        const ShipEntry& e = tables.ships[static_cast<std::size_t>(id)];
        ship = e.Owner > 0 && e.X == point->first && e.Y == point->second;
    }
    return {ship, BaseAtPoint(tables, player, planetId, dx, dy) != 0};
}

// --- the build order summary --------------------------------------------------------------------------

BuildOrderSummary DescribeBuildOrder(const StarbaseBuildOrder& order, const SpecTables& specs) {
    BuildOrderSummary s;
    if (order.HullSlot <= 0) return s;
    s.ordered = true;
    // The order stores a race hull slot, not a hull number, so it is translated before the
    // specification lookup. The picture is taken only for a hull number above 0.
    const int hullNumber = TrueHullOf(specs, order.HullSlot);
    const HullSpec& hull = HullSpecOf(specs, hullNumber);
    s.picture = hullNumber > 0 ? hull.PictureNumber : 0;
    s.hull = Trim(hull.Name);
    s.engine = Trim(EngineSpecOf(specs, order.EngineType).Name);
    s.beam = Trim(BeamSpecOf(specs, order.BeamType).Name);
    // Kept apart from s.torpedoes because the tool tip names the type in every case, even with a
    // count of 0 or with bays.
    const std::string torpedo = Trim(TorpedoSpecOf(specs, order.TorpedoType).Name);
    if (order.TorpedoCount > 0) s.torpedoes = torpedo;
    // Comes after the torpedo line so that bays win. With TorpedoCount 0 and Reserved 3,
    // s.torpedoes is "Fighter Bays" and the tool tip ends in "| 0*", the torpedo name and "| 3
    // bays".
    if (order.Reserved >= 1) s.torpedoes = "Fighter Bays";
    // The engine count comes from the hull's specification; the beam, torpedo and bay counts come
    // from the order.
    s.toolTip = s.hull + "|" + StrForm(hull.EngineCount) + "*" + s.engine + "|" + StrForm(order.BeamCount) + "*" +
                s.beam + "|" + StrForm(order.TorpedoCount) + "*" + torpedo + "|" + StrForm(order.Reserved) + " bays";
    return s;
}

// --- keys -----------------------------------------------------------------------------------------------

BaseKey BaseKeyOf(char typed) {
    // The cast is needed because tolower is undefined for a negative char other than EOF. Folding
    // to lower case lets 'S' and 's' share a case; digits and signs pass unchanged.
    switch (std::tolower(static_cast<unsigned char>(typed))) {
    case '+': return BaseKey::NextBase;
    case '-': return BaseKey::PreviousBase;
    case '$': return BaseKey::SellAll;
    case 's': return BaseKey::Ship;
    case 'p': return BaseKey::Planet;
    case '0': return BaseKey::Defense10;
    case '1': return BaseKey::Defense1;
    case '?': return BaseKey::Help;
    case 'v': return BaseKey::VisualScan;
    case 'x': return BaseKey::Jump;
    case 'h': return BaseKey::BuyHullTech;
    case 'e': return BaseKey::BuyEngineTech;
    case 'w': return BaseKey::BuyBeamTech;
    case 't': return BaseKey::BuyTorpedoTech;
    case 'l': return BaseKey::LoadAmmunition;
    case 'd': return BaseKey::MineralDetect;
    case '\'': return BaseKey::Note;
    case 'f': return BaseKey::FriendlyCode;
    case 'j': return BaseKey::Structures;
    case 'a': return BaseKey::DefaultSize;
    case 'g': return BaseKey::Close;
    case 'b': return BaseKey::BuildAmmunition;
    default: return BaseKey::None;
    }
}

}  // namespace vk
