// What the planet screen shows for the planet in hand, worked out from the
// records alone (no window): the captions, tool tips, colours and button
// states its refresh and its panels leave, the happiness forecast with the
// tax labels, the list of ships at the planet and the description of the
// scan-map point.
//
// The panel procedures write into a PlanetScreenView in the order the
// screen runs them, so a later procedure overwrites what an earlier one
// wrote, as on the screen; the window then copies the view onto its
// controls. A field left empty keeps what the control shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_canvas.h"
#include "store/contacts.h"
#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

// The explicit colours of the screens besides the sixteen console colours.
inline constexpr ChartColor kScreenYellow = ChartColor::Rgb(255, 255, 0);
inline constexpr ChartColor kScreenGreen = ChartColor::Rgb(0, 255, 0);
inline constexpr ChartColor kScreenRed = ChartColor::Rgb(255, 0, 0);
inline constexpr ChartColor kScreenBlue = ChartColor::Rgb(0, 0, 255);

// One control as the procedures leave it.
struct ControlState {
    std::optional<std::string> caption;
    std::optional<std::string> toolTip;
    std::optional<ChartColor> foreColour;
    std::optional<bool> visible;
    std::optional<bool> enabled;

    bool operator==(const ControlState&) const = default;
};

// The four ground minerals of the resource panel, in the panel's order.
enum ResourceRowIndex : std::size_t { kGroundNeutronium, kGroundDuranium, kGroundTritanium, kGroundMolybdenum, kResourceRows };

struct ResourceRow {
    ControlState ground;     // lblEleNInground ...
    ControlState density;    // lblEleNConc ...
    ControlState formation;  // lblEleTbfN ...
    ControlState mining;     // lblEletbmN ...
};

struct PlanetScreenView {
    // Title.
    ControlState lblName, lblID, lblTemp, lblFcode, ledNOTE;
    std::optional<int> gaugeValue;             // GaugeTemp
    std::optional<ChartColor> gaugeColour;     // its back colour
    std::optional<std::string> picturePath;    // handed to the delayed picture loader
    // Structures, money and supplies.
    ControlState lblMines, lblFactories, lblDefense, lblMoney, lblEleS;
    // Minerals in store.
    ControlState lblEleN, lblEleT, lblEleD, lblEleM;
    // Population and taxes.
    ControlState lblNRace, lblNGov, lblNPop, lblNTaxRate, lblNHappy, lblHappyPointsNat, lblTaxAmountNat;
    ControlState lblPop, lblTaxRate, lblHappy, lblHappyPointsCol, lblTaxAmountCol;
    ControlState buttonSaveNativeTaxRate, spnNTR;
    // Resources in the ground.
    ControlState frResources;
    std::array<ResourceRow, kResourceRows> resources{};
    std::optional<std::string> formulaText;  // FormulaText: the last yield's formula
    // Buttons.
    ControlState cmdBase, cmdSBase, cmdUNDOSELL, cmdT;
};

// The planet screen's own values, kept for the program run (never saved).
struct PlanetScreenState {
    std::int16_t HappinessAsPoints = 0;  // 0 happiness as words, 1 as points
    std::int16_t PointedPlanetId = 0;    // the own planet the scan map points at, else 0
    std::string FormulaText;             // the formula of the last mining yield worked out
};
PlanetScreenState& CurrentPlanetScreen();

// --- the panels ------------------------------------------------------------------------

// lblMines, lblFactories, lblDefense: count and maximum, coloured yellow
// below the maximum, green at it, console colour 12 above it.
void DescribeStructures(const PlanetRecord& planet, PlanetScreenView& view);
// lblEleN, lblEleT, lblEleM, lblEleD.
void DescribeMinerals(const PlanetRecord& planet, PlanetScreenView& view);
// lblEleS, lblMoney.
void DescribeCash(const PlanetRecord& planet, PlanetScreenView& view);
// The one label a cargo move changes: the planet's new amount of a cargo
// row (1 neutronium, 2 duranium, 3 tritanium, 4 molybdenum, 5 supplies,
// 6 colonist clans, 7 megacredits); nothing for another row.
void DescribeCargoRow(int row, std::int32_t planetAmount, PlanetScreenView& view);
inline constexpr int kCargoRowSupplies = 5;
inline constexpr int kCargoRowMegacredits = 7;
// Clans shown as persons: the Str form followed by "00", in thousands form.
std::string PersonsText(std::int32_t clans);
// Megacredits as the screen shows them: " 1,234 MC".
std::string MoneyText(std::int64_t megacredits);
// The native and colonist labels (words or points by `asPoints`), then the
// forecast (DescribeForecast).
void DescribePopulation(const PlanetRecord& planet, std::int16_t player, bool asPoints, PlanetScreenView& view);
// The happiness points and both incomes. The incomes are the forecast's
// (ColonistIncome, NativeIncome), so the labels read the same whichever
// procedure wrote them last.
void DescribeTaxes(const PlanetRecord& planet, std::int16_t player, PlanetScreenView& view);
// cmdBase and cmdSBase by whether the planet has a starbase.
void DescribeStarbaseButton(bool hasStarbase, PlanetScreenView& view);

// --- the forecast ----------------------------------------------------------------------

// The happiness forecast and the incomes for the planet's tax rates
// (UpdateLove): band colours on the tax and happiness labels, band words on
// the happiness labels, incomes, points and their colours. The colonist
// tax label is written only while the screen is open; the native part only
// for a planet with natives.
void DescribeForecast(const PlanetRecord& planet, std::int16_t player, bool screenOpen, PlanetScreenView& view);
// Only the two tax-rate colours (ColorTaxRates).
void ColourTaxRates(const PlanetRecord& planet, PlanetScreenView& view);
// The two happiness-point colours (SetBackgroundColorHappyPoints): green for
// 80..100, yellow for 0..79, unchanged otherwise; "N.A." for a planet
// without a native race.
void ColourHappinessPoints(const PlanetRecord& planet, PlanetScreenView& view);
// lblHappy and lblNHappy as words or as points.
void DescribeHappiness(const PlanetRecord& planet, bool asPoints, PlanetScreenView& view);
// The tax label's text: " 12 %".
std::string TaxRateText(std::int16_t tax);

// --- resources ---------------------------------------------------------------------------

struct ResourceSettings {
    std::int16_t isotopeRate = 5;    // the configured formation rate
    std::int16_t miningRate = 100;   // the owner race's configured mining rate
    bool configFileFound = false;
};
// The resource panel (ShowPlanetResources): frame caption, ground amounts,
// densities, formation estimates and yields with their formulas.
void DescribeResources(const PlanetRecord& planet, const ResourceSettings& settings, PlanetScreenView& view);

// --- the whole refresh -----------------------------------------------------------------------

struct PlanetScreenSources {
    std::int16_t planetId = 0;
    std::int16_t player = 0;
    const RaceTables& tables;
    std::string planetName;
    std::string picturePath;     // the planet's picture file, for the delayed loader
    bool hasNote = false;
    bool happinessAsPoints = false;
    bool screenOpen = true;
    ResourceSettings resources;
};

// Everything the refresh writes, in its order, for a planet that is already
// loaded into `planet`.
PlanetScreenView DescribePlanetScreen(const PlanetRecord& planet, const PlanetScreenSources& sources);

// The temperature the screen shows (100 minus the stored field) and its gauge colour.
int ShownTemperature(const PlanetRecord& planet);
ChartColor TemperatureColour(int shown);

// --- ships at the planet ---------------------------------------------------------------------

struct ShipListEntry {
    std::string text;
    std::int16_t id = 0;  // kept with the entry: a name is never read back for it
    bool operator==(const ShipListEntry&) const = default;
};

struct ShipList {
    std::vector<ShipListEntry> entries;
    std::string caption;  // checkShipRace
};

// The ships standing exactly at (x, y) in ascending id order: with mode 1
// the player's own ships only, with any other mode every ship there with
// its owner in brackets first.
ShipList ListShipsAtPoint(const ShipLookup& lookup, std::int16_t shipCount, std::int16_t x, std::int16_t y,
                          int mode);
// The list mode of the show-all check box: 1 checked, 2 unchecked, 0 grey.
int ShowAllMode(int checkBoxValue);

// --- the scan-map point ------------------------------------------------------------------------

struct PointSources {
    const RaceTables& tables;
    const ContactTable& contacts;
    std::int16_t player = 0;
    std::function<std::string(int planetId)> planetName;
    std::function<std::string(std::int16_t race)> raceAdjective;
    std::function<std::string(std::int16_t shipId)> ownShipName;  // the stored name of an own ship with a record
};

struct PointDescription {
    std::string scan;      // lblScan
    std::string distance;  // lblDist
    bool operator==(const PointDescription&) const = default;
};

// What lies at the point (dx, dy) light years from (x, y): the planet with
// the highest id there, else the last contact there, else the last ship
// there ("A <adjective> ship", or an own ship's name); "Deep Space" for
// nothing; and the distance to it.
PointDescription DescribePlanetPoint(const PointSources& sources, std::int32_t x, std::int32_t y, std::int32_t dx,
                                     std::int32_t dy);

}  // namespace vk
