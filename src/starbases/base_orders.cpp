/*
 * Applies the starbase screen's orders directly to the base and planet records passed in, and
 * builds the texts that describe them. Purchases check that base and planet belong together, then
 * price, money and limit, and change the records only once the checks have passed, so a refusal
 * leaves both as they were. A tech upgrade runs in two steps: OfferTechUpgrade prices the next
 * level without changing anything, and BuyOfferedTechLevel later takes that offer and tests it
 * against the records again. Mission and shipyard orders only set fields of the base; their cost
 * or effect is not worked out here.
 */
#include "starbases/base_orders.h"

#include <algorithm>

#include "planets/supply_sales.h"
#include "starbases/build_workspace.h"
#include "store/number_text.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

struct TechKindInfo {
    std::int16_t StarbaseRecord::*field;
    std::string_view title;
    char key;
    std::string_view notEnoughMoney;
};

// Rows stand in the order of TechKind because InfoOf uses the enum value as the index: Beams is 2
// and so finds BeamTech and 'w'. Reordering either one alone would charge for one tech and raise
// another.
constexpr TechKindInfo kTechInfo[] = {
    {&StarbaseRecord::EngineTech, "Engine Tech", 'e', "Not enough money."},
    {&StarbaseRecord::HullTech, "Hull Tech", 'h', "Not enough money"},
    {&StarbaseRecord::BeamTech, "Beam Weapon Tech", 'w', "Not enough money."},
    {&StarbaseRecord::TorpedoTech, "Torpedo Tech", 't', "Not enough money."},
};

const TechKindInfo& InfoOf(TechKind kind) { return kTechInfo[static_cast<int>(kind)]; }

struct DefensePrice {
    int step;
    std::int32_t megacredits;
    std::int32_t duranium;
};
constexpr DefensePrice kDefensePrices[] = {{1, 10, 1}, {10, 100, 10}};

constexpr std::int16_t kFixAction = 1;
constexpr std::int16_t kRecycleAction = 2;

}  // namespace

std::string BaseMoneyText(std::int64_t megacredits) { return "MC: " + ThousandsForm(megacredits); }
std::string BaseSuppliesText(std::int64_t supplies) { return "Sup: " + ThousandsForm(supplies); }

// --- tech levels --------------------------------------------------------------------------

std::int16_t TechLevelOf(const StarbaseRecord& base, TechKind kind) { return base.*InfoOf(kind).field; }
std::string_view TechTitle(TechKind kind) { return InfoOf(kind).title; }

// The match is exact, so a capital 'E' finds nothing.
std::optional<TechKind> TechKindOfKey(char key) {
    for (TechKind kind : kTechKinds)
        if (InfoOf(kind).key == key) return kind;
    return std::nullopt;
}

// With 32-bit arithmetic a level of 400 gives 40000, which a 16-bit result could not hold.
std::int32_t TechUpgradeCost(std::int32_t level) { return level * 100; }

TechOffer OfferTechUpgrade(const StarbaseRecord& base, const PlanetRecord& planet, TechKind kind) {
    TechOffer offer;
    offer.kind = kind;
    offer.level = TechLevelOf(base, kind);
    offer.cost = TechUpgradeCost(offer.level);
    // Money equal to the cost is enough: level 3 costs 300, so 300 megacredits bring the question
    // and 299 the refusal, whose title stays empty.
    if (offer.cost > planet.Megacredits) {
        offer.text = InfoOf(kind).notEnoughMoney;
        return offer;
    }
    offer.affordable = true;
    offer.title = InfoOf(kind).title;
    offer.text = "Tech Upgrade Cost " + StrForm(offer.cost) + "mc  Do you wish to spend this?";
    return offer;
}

// The lower bound keeps two blank records, both with id 0, from passing as a pair.
bool BaseOfPlanet(const StarbaseRecord& base, const PlanetRecord& planet) {
    return base.Id >= 1 && base.Id == planet.Id;
}

bool BaseOrdersReachShownBase(std::int16_t shownBase, const RecordState& records, const RaceTables& tables) {
    const std::int16_t current = records.CurrentPlanetId;
    // IsPlanetId has to come before the table lookup on the next line, which uses the current id
    // as its index.
    return shownBase >= 1 && shownBase == current && IsPlanetId(current) &&
           tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex >= 1 &&
           records.WorkPlanet.Id == current && BaseOfPlanet(records.WorkBase, records.WorkPlanet);
}

bool BuyTechLevel(StarbaseRecord& base, PlanetRecord& planet, TechKind kind) {
    if (!BaseOfPlanet(base, planet)) return false;
    // A reference into the record, so the increment below raises the base's own field. The cost is
    // taken first, from the old level: going from 3 to 4 costs 300.
    std::int16_t& level = base.*InfoOf(kind).field;
    const std::int32_t cost = TechUpgradeCost(level);
    // A level below 1 must be refused because its cost would be zero or negative: at -2 the cost
    // is -200, and subtracting it would add money to the planet.
    if (level >= kTechLevelMaximum || level < 1 || cost > planet.Megacredits) return false;
    planet.Megacredits -= cost;
    ++level;
    return true;
}

bool BuyOfferedTechLevel(StarbaseRecord& base, PlanetRecord& planet, const TechOffer& offer) {
    // The cost depends on the level alone, so an unchanged level guarantees the price the player
    // agreed to. The money may have changed since the offer; BuyTechLevel tests it again.
    if (!offer.affordable || TechLevelOf(base, offer.kind) != offer.level) return false;
    return BuyTechLevel(base, planet, offer.kind);
}

// How far the bar moved does not matter: 7 on a base at level 3 still leads to an offer for level
// 4 only, as the offer is priced from the record's level.
TechBarAction TechBarChange(int value, std::int16_t level) {
    return value > level ? TechBarAction::OfferLevel : TechBarAction::BackToLevel;
}

// --- defence ----------------------------------------------------------------------------------

bool BuyDefense(StarbaseRecord& base, PlanetRecord& planet, int step) {
    // Only an exact step finds a price, so a step of 5 ends at the refusal below.
    const auto* price = std::find_if(std::begin(kDefensePrices), std::end(kDefensePrices),
                                     [step](const DefensePrice& p) { return p.step == step; });
    if (price == std::end(kDefensePrices) || !BaseOfPlanet(base, planet)) return false;
    // The room is tested before anything is paid, and a step is never cut down to fit: with step
    // 10 a defence of 190 passes and reaches 200, while 195 is refused although 5 points are free.
    if (planet.Megacredits < price->megacredits || base.Defense > kMaximumBaseDefense - step ||
        planet.Duranium < price->duranium) {
        return false;
    }
    planet.Megacredits -= price->megacredits;
    planet.Duranium -= price->duranium;
    base.Defense = static_cast<std::int16_t>(base.Defense + step);
    return true;
}

bool DefenseButtonsEnabled(const StarbaseRecord& base) { return base.Defense < kMaximumBaseDefense; }

// --- shipyard order ------------------------------------------------------------------------

std::optional<ShipyardChoice> ShipyardChoiceOf(std::string_view text) {
    for (std::size_t i = 0; i < kShipyardEntries.size(); ++i)
        if (kShipyardEntries[i] == text) return static_cast<ShipyardChoice>(i);
    return std::nullopt;
}

ShipChoice OwnShipsAt(const RaceTables& tables, std::int16_t player, std::int16_t planetId) {
    // An invalid id would index outside the planet table; the empty result reads as no ships, so
    // no picker is needed.
    if (!IsPlanetId(planetId)) return {};
    const PlanetEntry& planet = tables.planets[static_cast<std::size_t>(planetId)];
    const ShipsAtPoint found = CountShipsAtPoint(tables.ships, tables.shipCount, planet.X, planet.Y, 1, 1, 0, player);
    return {found.count, found.lastId};
}

bool SetShipyardOrder(StarbaseRecord& base, ShipyardChoice choice, std::int16_t ship, const ShipTable& ships) {
    // Handled before the ship is looked at, so an order can be cleared even when its ship id is no
    // longer valid.
    if (choice == ShipyardChoice::Reset) {
        base.ShipyardShip = 0;
        base.ShipyardAction = 0;
        return true;
    }
    // The id test comes first because the id is the index into the ship table.
    if (!IsShipId(ship) || ships[static_cast<std::size_t>(ship)].RecordIndex < 1) return false;
    base.ShipyardShip = ship;
    base.ShipyardAction = choice == ShipyardChoice::Fix ? kFixAction : kRecycleAction;
    return true;
}

ShipyardLabels DescribeShipyard(const StarbaseRecord& base, const ShipTable& ships,
                                const std::function<std::string(std::int16_t shipId)>& ownShipName) {
    ShipyardLabels labels;
    // Another action value, such as 0 after a reset, leaves the action text empty and comboText
    // unset.
    if (base.ShipyardAction == kFixAction) {
        labels.action = "Fix/Crew";
        labels.comboText = "Fix";
    } else if (base.ShipyardAction == kRecycleAction) {
        labels.action = "Recycle";
        labels.comboText = "Recycle";
    }
    const std::int16_t ship = base.ShipyardShip;
    // The callback runs only for a valid id with a record, so it need not handle other ids.
    if (IsShipId(ship) && ships[static_cast<std::size_t>(ship)].RecordIndex > 0) labels.shipName = ownShipName(ship);
    return labels;
}

// --- primary order -----------------------------------------------------------------------------

std::array<std::string, kBaseMissionCount> BaseMissionList() {
    std::array<std::string, kBaseMissionCount> names;
    for (int m = 0; m < kBaseMissionCount; ++m) names[static_cast<std::size_t>(m)] = BaseMissionName(m);
    return names;
}

int BaseMissionIndex(const StarbaseRecord& base) {
    return base.Mission >= 0 && base.Mission < kBaseMissionCount ? base.Mission : -1;
}

// The range is tested on the int before narrowing; 65536 cast first would turn into mission 0 and
// be accepted.
bool SetBaseMission(StarbaseRecord& base, int index) {
    if (index < 0 || index >= kBaseMissionCount) return false;
    base.Mission = static_cast<std::int16_t>(index);
    return true;
}

// --- supplies ------------------------------------------------------------------------------------

// The planet screen's sale of all supplies, one rule for both screens.
std::int32_t SellBaseSupplies(PlanetRecord& planet, std::int32_t& suppliesSold, BuildWorkspace* openOrder) {
    // Passing the address of the open order's megacredits lets the sale credit that copy too; null
    // means no order is open.
    return SellAllSupplies(planet, suppliesSold, openOrder ? &openOrder->Megacredits : nullptr);
}

}  // namespace vk
