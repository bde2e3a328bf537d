/*
 * Turns a planet record and its surroundings into a PlanetScreenView, a description of captions,
 * colours, tool tips and button states, and also supplies the ship list and the text for a point
 * on the scan map. DescribePlanetScreen runs the panel functions over one fresh view. Several of
 * them write the same labels, so the later call wins and their order matters, notably for the
 * happiness, tax and starbase controls. Called on their own, the panel functions update part of an
 * existing view and leave the rest as it was.
 */
#include "planets/planet_screen.h"

#include <algorithm>

#include "planets/planet_resources.h"
#include "planets/planet_rules.h"
#include "store/bytes.h"
#include "store/config.h"
#include "store/number_text.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

constexpr const char* kNotAvailable = "N.A.";
constexpr ChartColor kOverMaximum = ChartColor::Console(12);

void Write(ControlState& control, std::string caption) { control.caption = std::move(caption); }
void Colour(ControlState& control, ChartColor colour) { control.foreColour = colour; }

std::string IncomeText(std::int64_t income) { return ThousandsForm(income) + " mc"; }

std::string HappinessLabelText(std::int16_t happiness, bool asPoints) {
    return asPoints ? StrForm(happiness) + " Points" : HappinessText(happiness);
}

void DescribeStructure(ControlState& label, std::int16_t count, std::int16_t maximum) {
    const std::string text = StrForm(count) + "/" + StrForm(maximum);
    label.caption = text;
    label.toolTip = text;
}

// Yellow means there is room to build, green that the maximum is met exactly. A count can also lie
// above the maximum, because the maximum follows the number of clans.
ChartColor StructureColour(std::int16_t count, std::int16_t maximum) {
    if (count < maximum) return kScreenYellow;
    if (count == maximum) return kScreenGreen;
    return kOverMaximum;
}

// Outside 0..100 there is no colour, and ColourPoints then leaves the label as it was. 79 is
// yellow, 80 is green.
std::optional<ChartColor> PointsColour(std::int16_t happiness) {
    if (happiness >= 80 && happiness <= 100) return kScreenGreen;
    if (happiness >= 0 && happiness < 80) return kScreenYellow;
    return std::nullopt;
}

void ColourPoints(ControlState& label, std::int16_t happiness) {
    if (const auto colour = PointsColour(happiness)) label.foreColour = *colour;
}

void ColourByBand(std::int16_t change, std::initializer_list<ControlState*> labels) {
    const ChartColor colour = ChartColor::Console(BandColour(ForecastBand(change)));
    for (ControlState* label : labels) label->foreColour = colour;
}

// Pointers to members let DescribeResources treat the minerals in one loop; the order of the table
// below is the order of the panel's rows.
struct GroundMineral {
    std::int32_t PlanetRecord::*ground;
    std::int16_t PlanetRecord::*density;
};

// The resource panel's rows: neutronium, duranium, tritanium, molybdenum.
constexpr std::array<GroundMineral, kResourceRows> kGroundMinerals = {{
    {&PlanetRecord::GroundNeutronium, &PlanetRecord::DensityNeutronium},
    {&PlanetRecord::GroundDuranium, &PlanetRecord::DensityDuranium},
    {&PlanetRecord::GroundTritanium, &PlanetRecord::DensityTritanium},
    {&PlanetRecord::GroundMolybdenum, &PlanetRecord::DensityMolybdenum},
}};

bool OwnShipAt(const RaceTables& tables, std::int16_t player, std::int16_t x, std::int16_t y) {
    // The count is held within the table's range, since the ids index it directly and begin at 1.
    const int last = std::clamp<int>(tables.shipCount, 0, kMaxShipId);
    for (int id = 1; id <= last; ++id) {
        const ShipEntry& s = tables.ships[static_cast<std::size_t>(id)];
        if (s.X == x && s.Y == y && s.Owner == player) return true;
    }
    return false;
}

// Expects DescribeStarbaseButton to have run: the branch for a base under construction sets no
// visibility and relies on what that function chose.
void DescribeBuildBaseButton(const PlanetRecord& planet, bool hasStarbase, PlanetScreenView& view) {
    if (planet.BuildBase == 1) {
        view.cmdSBase.enabled = false;
        view.cmdSBase.caption = "Building SB";
    } else if (hasStarbase) {
        view.cmdSBase.visible = false;
    } else {
        view.cmdSBase.visible = true;
        view.cmdSBase.enabled = true;
        view.cmdSBase.caption = "B&uild SB";
    }
}

}  // namespace

// A clan stands for 100 persons. Appending two zeros as text multiplies without overflow: 1234
// clans become 123400, then 123,400.
std::string PersonsText(std::int32_t clans) { return FormatThousands(std::string_view(StrForm(clans) + "00")); }
std::string MoneyText(std::int64_t megacredits) { return ThousandsForm(megacredits) + " MC"; }

PlanetScreenState& CurrentPlanetScreen() {
    // Created on the first call and shared by all callers, which get a reference and so see each
    // other's changes.
    static PlanetScreenState state;
    return state;
}

// --- panels ---------------------------------------------------------------------------------

void DescribeStructures(const PlanetRecord& planet, PlanetScreenView& view) {
    const std::int16_t mines = MaxStructures(StructureKind::Mines, planet.Colonists);
    const std::int16_t factories = MaxStructures(StructureKind::Factories, planet.Colonists);
    const std::int16_t defense = MaxStructures(StructureKind::DefensePosts, planet.Colonists);
    DescribeStructure(view.lblMines, planet.Mines, mines);
    DescribeStructure(view.lblFactories, planet.Factories, factories);
    DescribeStructure(view.lblDefense, planet.DefensePosts, defense);
    Colour(view.lblMines, StructureColour(planet.Mines, mines));
    Colour(view.lblFactories, StructureColour(planet.Factories, factories));
    Colour(view.lblDefense, StructureColour(planet.DefensePosts, defense));
}

void DescribeMinerals(const PlanetRecord& planet, PlanetScreenView& view) {
    Write(view.lblEleN, ThousandsForm(planet.Neutronium));
    Write(view.lblEleT, ThousandsForm(planet.Tritanium));
    Write(view.lblEleM, ThousandsForm(planet.Molybdenum));
    Write(view.lblEleD, ThousandsForm(planet.Duranium));
}

void DescribeCash(const PlanetRecord& planet, PlanetScreenView& view) {
    Write(view.lblEleS, ThousandsForm(planet.Supplies));
    Write(view.lblMoney, MoneyText(planet.Megacredits));
}

// Refreshes the one label a cargo row stands for, so a new amount can be shown without a full
// refresh. Rows 1 to 4 follow the resource panel's mineral order, not that of DescribeMinerals;
// row 6 takes clans, and an unknown row changes nothing.
void DescribeCargoRow(int row, std::int32_t planetAmount, PlanetScreenView& view) {
    switch (row) {
        case 1: Write(view.lblEleN, ThousandsForm(planetAmount)); break;
        case 2: Write(view.lblEleD, ThousandsForm(planetAmount)); break;
        case 3: Write(view.lblEleT, ThousandsForm(planetAmount)); break;
        case 4: Write(view.lblEleM, ThousandsForm(planetAmount)); break;
        case 5: Write(view.lblEleS, ThousandsForm(planetAmount)); break;
        case 6: Write(view.lblPop, PersonsText(planetAmount)); break;
        case 7: Write(view.lblMoney, MoneyText(planetAmount)); break;
        default: break;
    }
}

void DescribePopulation(const PlanetRecord& planet, std::int16_t player, bool asPoints, PlanetScreenView& view) {
    if (planet.Natives < 1) {
        view.buttonSaveNativeTaxRate.enabled = false;
        for (ControlState* label : {&view.lblNRace, &view.lblNGov, &view.lblNPop, &view.lblNTaxRate, &view.lblNHappy,
                                    &view.lblHappyPointsNat, &view.lblTaxAmountNat})
            Write(*label, kNotAvailable);
    } else {
        view.buttonSaveNativeTaxRate.enabled = true;
        Write(view.lblNRace, NativeRaceName(planet.NativeRace));
        Write(view.lblNGov, NativeGovName(planet.NativeGovernment));
        Write(view.lblNPop, PersonsText(planet.Natives));
        Write(view.lblNTaxRate, TaxRateText(planet.NativeTax));
        Write(view.lblNHappy, HappinessLabelText(planet.NativeHappiness, asPoints));
        Colour(view.lblNHappy, ChartColor::Console(HappinessLevel(planet.NativeHappiness)));
    }
    Write(view.lblMoney, MoneyText(planet.Megacredits));
    Write(view.lblPop, PersonsText(planet.Colonists));
    Write(view.lblTaxRate, TaxRateText(planet.ColonistTax));
    Write(view.lblHappy, HappinessLabelText(planet.ColonistHappiness, asPoints));
    Colour(view.lblHappy, ChartColor::Console(HappinessLevel(planet.ColonistHappiness)));
    // Runs last because it overwrites the colonists' happiness caption and colour, and the
    // natives' when there are any, with the forecast's band word and colour. Passing true also
    // makes it write the colonists' tax rate, which DescribePlanetScreen clears again when the
    // screen is not open.
    DescribeForecast(planet, player, true, view);
}

// Decides by the native count whether the native labels read N.A., so in a full refresh it must
// follow DescribeForecast, which writes the native points before looking at the count.
void DescribeTaxes(const PlanetRecord& planet, std::int16_t player, PlanetScreenView& view) {
    const bool natives = planet.Natives >= 1;
    Write(view.lblHappyPointsNat, natives ? StrForm(planet.NativeHappiness) : kNotAvailable);
    Write(view.lblHappyPointsCol, StrForm(planet.ColonistHappiness));
    Write(view.lblTaxAmountCol, IncomeText(ColonistIncome(planet, player)));
    Write(view.lblTaxAmountNat, natives ? IncomeText(NativeIncome(planet)) : kNotAvailable);
}

// Shows one of two buttons: cmdBase with a starbase, cmdSBase without. DescribeBuildBaseButton
// refines cmdSBase afterwards.
void DescribeStarbaseButton(bool hasStarbase, PlanetScreenView& view) {
    view.cmdBase.enabled = hasStarbase;
    view.cmdBase.visible = hasStarbase;
    view.cmdSBase.visible = !hasStarbase;
}

// --- forecast -------------------------------------------------------------------------------

std::string TaxRateText(std::int16_t tax) { return StrForm(tax) + " %"; }

// Recomputes what depends on the tax rates, so it can be called again after a rate changes. The
// happiness labels get the forecast word for next turn, whereas the points labels show the present
// happiness: with a change of 4 the colonists' label reads "Like you" in colour 11. screenOpen
// governs just the caption of the colonists' tax rate; the natives' rate is coloured here but not
// written.
void DescribeForecast(const PlanetRecord& planet, std::int16_t player, bool screenOpen, PlanetScreenView& view) {
    const std::int16_t colonists = ColonistHappinessChange(planet);
    ColourByBand(colonists, {&view.lblTaxRate, &view.lblHappy});
    Write(view.lblHappy, std::string(PlanetScreenBandWord(ForecastBand(colonists))));
    Write(view.lblHappyPointsNat, StrForm(planet.NativeHappiness));
    Write(view.lblHappyPointsCol, StrForm(planet.ColonistHappiness));
    Write(view.lblTaxAmountCol, IncomeText(ColonistIncome(planet, player)));
    if (screenOpen) Write(view.lblTaxRate, TaxRateText(planet.ColonistTax));
    if (planet.Natives > 0) {
        const std::int16_t natives = NativeHappinessChange(planet);
        ColourByBand(natives, {&view.lblNTaxRate, &view.lblNHappy});
        Write(view.lblNHappy, std::string(PlanetScreenBandWord(ForecastBand(natives))));
        Write(view.lblTaxAmountNat, IncomeText(NativeIncome(planet)));
        view.lblTaxAmountNat.visible = true;
    }
    // Comes after the points are written, because it replaces the native number with N.A. for a
    // planet without a native race.
    ColourHappinessPoints(planet, view);
}

void ColourTaxRates(const PlanetRecord& planet, PlanetScreenView& view) {
    ColourByBand(ColonistHappinessChange(planet), {&view.lblTaxRate});
    if (planet.Natives > 0) ColourByBand(NativeHappinessChange(planet), {&view.lblNTaxRate});
}

void ColourHappinessPoints(const PlanetRecord& planet, PlanetScreenView& view) {
    ColourPoints(view.lblHappyPointsCol, planet.ColonistHappiness);
    // The test is on the race, not the count, so a planet with a native race but no natives left
    // keeps its number here.
    if (planet.NativeRace <= 0) Write(view.lblHappyPointsNat, kNotAvailable);
    else ColourPoints(view.lblHappyPointsNat, planet.NativeHappiness);
}

// Writes the present happiness as text or as points, replacing a forecast word in the caption; the
// colours stay. Without natives their label is not touched, so an N.A. there is kept.
void DescribeHappiness(const PlanetRecord& planet, bool asPoints, PlanetScreenView& view) {
    if (planet.Natives > 0) Write(view.lblNHappy, HappinessLabelText(planet.NativeHappiness, asPoints));
    Write(view.lblHappy, HappinessLabelText(planet.ColonistHappiness, asPoints));
}

// --- resources --------------------------------------------------------------------------------

void DescribeResources(const PlanetRecord& planet, const ResourceSettings& settings, PlanetScreenView& view) {
    const double maxMines = MaxStructures(StructureKind::Mines, planet.Colonists);
    const ResourceFrameTitle title = ResourceFrameCaption(settings.configFileFound);
    Write(view.frResources, title.caption);
    Colour(view.frResources, title.defaults ? kScreenRed : kScreenGreen);
    for (std::size_t row = 0; row < kResourceRows; ++row) {
        const std::int32_t ground = planet.*kGroundMinerals[row].ground;
        const std::int16_t density = planet.*kGroundMinerals[row].density;
        ResourceRow& r = view.resources[row];
        Write(r.ground, StrForm(ground));
        Write(r.density, DensityText(density));
        Write(r.formation, FormationText(density, settings.isotopeRate));
        r.formation.toolTip = FormationToolTip(density, settings.isotopeRate);
        const MiningYieldResult yield =
            MiningYield(maxMines, density, planet.Mines, ground, settings.miningRate, planet.NativeRace);
        Write(r.mining, YieldText(yield.yield));
        r.mining.toolTip = yield.formula;
        // Overwritten by each row, so after the loop it holds the formula of the last one,
        // molybdenum.
        view.formulaText = yield.formula;
    }
}

// --- the whole refresh ---------------------------------------------------------------------------

int ShownTemperature(const PlanetRecord& planet) { return 100 - planet.Temperature; }

// Works on the shown temperature, which runs opposite to the stored one: a stored 10 is shown as
// 90 and turns red, a stored 90 is shown as 10 and turns blue.
ChartColor TemperatureColour(int shown) {
    if (shown >= 85) return kScreenRed;
    if (shown <= 15) return kScreenBlue;
    return kScreenGreen;
}

PlanetScreenView DescribePlanetScreen(const PlanetRecord& planet, const PlanetScreenSources& sources) {
    PlanetScreenView view;
    // An invalid planet id falls back to entry 0, so the lookup stays inside the table.
    const PlanetEntry& entry = sources.tables.planets[static_cast<std::size_t>(IsPlanetId(sources.planetId) ? sources.planetId : 0)];
    const bool hasStarbase = entry.BaseRecordIndex > 0;
    Write(view.lblName, sources.planetName);
    const int shown = ShownTemperature(planet);
    view.gaugeValue = shown;
    view.gaugeColour = TemperatureColour(shown);
    Write(view.lblTemp, PlainForm(shown));
    Write(view.lblID, "# " + StrForm(sources.planetId));
    Write(view.lblFcode, " " + planet.FriendlyCode);
    view.picturePath = sources.picturePath;
    DescribeStructures(planet, view);
    DescribeMinerals(planet, view);
    DescribeCash(planet, view);
    DescribePopulation(planet, sources.player, sources.happinessAsPoints, view);
    // Must follow DescribePopulation, which writes this caption whether or not the screen is open.
    // Resetting leaves the caption unset, which is not the same as an empty text.
    if (!sources.screenOpen) view.lblTaxRate.caption.reset();
    DescribeStarbaseButton(hasStarbase, view);
    view.cmdUNDOSELL.visible = entry.SuppliesSold > 0;
    view.spnNTR.enabled = planet.Natives != 0;
    ColourTaxRates(planet, view);
    view.cmdT.enabled = OwnShipAt(sources.tables, sources.player, entry.X, entry.Y);
    DescribeBuildBaseButton(planet, hasStarbase, view);
    view.ledNOTE.visible = sources.hasNote;
    DescribeTaxes(planet, sources.player, view);
    DescribeResources(planet, sources.resources, view);
    return view;
}

// --- ships at the planet ----------------------------------------------------------------------------

ShipList ListShipsAtPoint(const ShipLookup& lookup, std::int16_t shipCount, std::int16_t x, std::int16_t y,
                          int mode) {
    ShipList list;
    const int last = std::clamp<int>(shipCount, 0, kMaxShipId);
    for (int id = 1; id <= last; ++id) {
        const ShipEntry& s = lookup.ships[static_cast<std::size_t>(id)];
        if (s.Y != y || s.X != x) continue;
        // Mode 1 keeps only ships owned by lookup.race; any other mode lists every ship at the
        // point and puts the owner's number in brackets before it.
        if (mode == 1 && s.Owner != lookup.race) continue;
        const auto ship = static_cast<std::int16_t>(id);
        std::string text = ShipDisplayNameOf(lookup, ship) + " (" + StrForm(id) + " ) " + ThousandsForm(s.Mass);
        if (mode != 1) text = "[" + PlainForm(s.Owner) + "] " + text;
        list.entries.push_back({std::move(text), ship});
    }
    list.caption = "Show all  |  Ships in orbit : " + StrForm(static_cast<std::int64_t>(list.entries.size()));
    return list;
}

// Translates the check box value into the mode for ListShipsAtPoint: 1 stays 1, 0 becomes 2, and
// any other value becomes 0, which that function treats like 2.
int ShowAllMode(int checkBoxValue) {
    if (checkBoxValue == 1) return 1;
    return checkBoxValue == 0 ? 2 : 0;
}

// --- the scan-map point --------------------------------------------------------------------------------

PointDescription DescribePlanetPoint(const PointSources& sources, std::int32_t x, std::int32_t y, std::int32_t dx,
                                     std::int32_t dy) {
    // Objects are matched by their exact offset from (x, y): with x at 1000 and dx at -5, an
    // object must stand at 995.
    const auto atPoint = [&](std::int32_t ox, std::int32_t oy) { return ox - x == dx && oy - y == dy; };
    // The stages below run in order of precedence: planets, then contacts, then ships, each one
    // searched just when the earlier ones found nothing. A loop goes on after a match, so the
    // highest id or index wins when several objects share the point.
    std::string text = "Deep Space";
    bool found = false;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = sources.tables.planets[static_cast<std::size_t>(id)];
        if (!atPoint(p.X, p.Y)) continue;
        text = sources.planetName(id);
        found = true;
    }
    if (!found) {
        const int contacts = std::clamp<int>(sources.contacts.count, 0, kMaxContacts);
        for (int c = 1; c <= contacts; ++c) {
            const TargetRecord& t = sources.contacts.entries[static_cast<std::size_t>(c)];
            if (!atPoint(t.X, t.Y)) continue;
            text = t.Name;
            found = true;
        }
    }
    if (!found) {
        const int ships = std::clamp<int>(sources.tables.shipCount, 0, kMaxShipId);
        for (int id = 1; id <= ships; ++id) {
            const ShipEntry& s = sources.tables.ships[static_cast<std::size_t>(id)];
            if (s.Owner <= 0 || !atPoint(s.X, s.Y)) continue;
            text = "A " + sources.raceAdjective(s.Owner) + " ship";
            // An own ship with a record is shown by name; without one it keeps the general
            // wording, as foreign ships do.
            if (s.Owner == sources.player && s.RecordIndex >= 1)
                text = Trim(sources.ownShipName(static_cast<std::int16_t>(id)));
        }
    }
    return {Trim(text), DistanceInLightYears(dx, dy).text};
}

}  // namespace vk
