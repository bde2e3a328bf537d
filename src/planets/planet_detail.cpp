#include "planets/planet_detail.h"

#include <cmath>

#include "planets/planet_screen.h"
#include "store/config.h"
#include "store/number_text.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

constexpr const char* kNone = "None";
constexpr const char* kNotApplicable = "N/A";
constexpr int kDesignedWidth = 240;   // pixels of inner width per unit of text scale
constexpr int kDesignedHeight = 370;  // the same for the height

std::string HappinessWithPoints(std::int16_t happiness) {
    return HappinessText(happiness) + " (" + StrForm(happiness) + " )";
}

std::string DetailKilotons(std::int64_t amount) { return ThousandsForm(amount) + " kt"; }
std::string Megacredits(std::int64_t amount) { return ThousandsForm(amount) + " mc"; }

struct MineralFields {
    std::int32_t PlanetRecord::*surface;
    std::int32_t PlanetRecord::*ground;
    std::int16_t PlanetRecord::*density;
};

// The mineral rows top to bottom; each fills three labels from its first.
constexpr std::array<std::pair<DetailValue, MineralFields>, 4> kMineralRows = {{
    {kDetailNeutronium, {&PlanetRecord::Neutronium, &PlanetRecord::GroundNeutronium, &PlanetRecord::DensityNeutronium}},
    {kDetailDuranium, {&PlanetRecord::Duranium, &PlanetRecord::GroundDuranium, &PlanetRecord::DensityDuranium}},
    {kDetailTritanium, {&PlanetRecord::Tritanium, &PlanetRecord::GroundTritanium, &PlanetRecord::DensityTritanium}},
    {kDetailMolybdenum, {&PlanetRecord::Molybdenum, &PlanetRecord::GroundMolybdenum, &PlanetRecord::DensityMolybdenum}},
}};

void DescribeNatives(const PlanetRecord& planet, DetailTexts& texts) {
    if (planet.Natives <= 0) {
        texts[kDetailGovernment] = kNone;
        texts[kDetailNatives] = kNone;
        texts[kDetailNativeHappiness] = kNotApplicable;
        texts[kDetailNativeTax] = kNotApplicable;
        texts[kDetailNativeRace] = kNone;
        return;
    }
    texts[kDetailNatives] = ThousandsForm(static_cast<std::int64_t>(planet.Natives) * 100);
    texts[kDetailNativeHappiness] = HappinessWithPoints(planet.NativeHappiness);
    texts[kDetailGovernment] = "  " + NativeGovName(planet.NativeGovernment);
    texts[kDetailNativeTax] = TaxRateText(planet.NativeTax);
    texts[kDetailNativeRace] = "  " + NativeRaceName(planet.NativeRace);
}

double QuarterSteps(double value) { return std::floor(value * 4) / 4; }

}  // namespace

const std::array<const char*, kDetailValueCount> kDetailValueNames = {
    "lblN",   "lblNG",     "lblNGP",  "lblD",     "lblDG",   "lblDGP",   "lblT",    "lblTG",  "lblTGP",
    "lblM",   "lblMG",     "lblMGP",  "lblCH",    "lblC",    "lblCTax",  "lblNative", "lblNH", "lblNGov",
    "lblNtax", "lblNRace", "lblmc",   "lblS",     "lblClim", "lblMine",  "lblFactory", "lblDefense",
};

const std::array<DetailRow, kDetailCaptionCount> kDetailRows = {{
    {0, "Surface", {}},
    {1, "In Ground", {}},
    {2, "Neutronium", {kDetailNeutronium, kDetailGroundNeutronium, kDetailDensityNeutronium}},
    {3, "Duranium", {kDetailDuranium, kDetailGroundDuranium, kDetailDensityDuranium}},
    {4, "Tritanium", {kDetailTritanium, kDetailGroundTritanium, kDetailDensityTritanium}},
    {5, "Molybdenum", {kDetailMolybdenum, kDetailGroundMolybdenum, kDetailDensityMolybdenum}},
    {6, "Colonists", {kDetailColonists}},
    {7, "Colonist Happiness", {kDetailColonistHappiness}},
    {8, "Colonist Tax Rate", {kDetailColonistTax}},
    {9, "Natives", {kDetailNatives}},
    {10, "Native Happiness", {kDetailNativeHappiness}},
    {11, "Government", {kDetailGovernment}},
    {12, "Native Tax Rate", {kDetailNativeTax}},
    {13, "Native Race", {kDetailNativeRace}},
    {14, "MegaCredits", {kDetailMegacredits}},
    {15, "Supplies", {kDetailSupplies}},
    {16, "Climate", {kDetailClimate}},
    {17, "Mineral Mines", {kDetailMines}},
    {18, "Factories", {kDetailFactories}},
    {19, "Defense", {kDetailDefense}},
}};

DetailTexts DescribeDetectedPlanet(const PlanetRecord& planet) {
    DetailTexts texts;
    for (const auto& [first, fields] : kMineralRows) {
        texts[first] = ThousandsForm(planet.*fields.surface);
        texts[first + 1] = ThousandsForm(planet.*fields.ground);
        texts[first + 2] = StrForm(planet.*fields.density);
    }
    texts[kDetailColonistHappiness] = HappinessWithPoints(planet.ColonistHappiness);
    texts[kDetailColonists] = PersonsText(planet.Colonists);
    texts[kDetailColonistTax] = TaxRateText(planet.ColonistTax);
    DescribeNatives(planet, texts);
    texts[kDetailMegacredits] = Megacredits(planet.Megacredits);
    texts[kDetailSupplies] = DetailKilotons(planet.Supplies);
    texts[kDetailClimate] = StrForm(100 - static_cast<std::int64_t>(planet.Temperature));
    texts[kDetailMines] = StrForm(planet.Mines);
    texts[kDetailFactories] = StrForm(planet.Factories);
    texts[kDetailDefense] = StrForm(planet.DefensePosts);
    return texts;
}

std::string DetectedPlanetIdText(std::int16_t planetId) { return "ID " + StrForm(planetId); }

std::optional<std::int16_t> StepDetectedPlanet(const PlanetTable& planets, std::int16_t from, int direction) {
    int id = from;
    for (int steps = 0; steps < kMaxPlanetId; ++steps) {
        id += direction < 0 ? -1 : 1;
        if (id < 1) id = kMaxPlanetId;
        if (id > kMaxPlanetId) id = 1;
        if (planets[static_cast<std::size_t>(id)].PlanetRecordIndex > 0) return static_cast<std::int16_t>(id);
    }
    return std::nullopt;
}

double DetailTextScale(int innerWidth, int innerHeight, int percent, bool systemRescales) {
    const double byHeight = QuarterSteps(static_cast<double>(innerHeight) / kDesignedHeight);
    const double byWidth = QuarterSteps(static_cast<double>(innerWidth) / kDesignedWidth);
    double scale = std::min(byHeight, byWidth) * percent / 100;
    if (scale < 0.1) scale = 0.1;
    if (systemRescales && scale < 1) scale = 1;
    return scale;
}

std::optional<DetailCargoText> DescribeDetailCargo(int row, std::int32_t planetAmount) {
    switch (row) {
        case 1: return DetailCargoText{kDetailNeutronium, ThousandsForm(planetAmount)};
        case 2: return DetailCargoText{kDetailDuranium, ThousandsForm(planetAmount)};
        case 3: return DetailCargoText{kDetailTritanium, ThousandsForm(planetAmount)};
        case 4: return DetailCargoText{kDetailMolybdenum, ThousandsForm(planetAmount)};
        case 5: return DetailCargoText{kDetailSupplies, DetailKilotons(planetAmount)};
        case 6: return DetailCargoText{kDetailColonists, PersonsText(planetAmount)};
        case 7: return DetailCargoText{kDetailMegacredits, Megacredits(planetAmount)};
        default: return std::nullopt;
    }
}

}  // namespace vk
