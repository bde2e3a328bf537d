/*
 * Builds the survey window's texts and picture paths from a planet record and the settings in
 * SurveySources. DescribeSurvey fills one report, leaving the native part to DescribeNatives and
 * each mineral row to DescribeMineral. The accessors SurfaceAmount, GroundAmount and Density map a
 * mineral to its record field, so that callers can loop over the minerals. TakeSurveyCargo goes
 * the other way and writes a new amount into the record, after which the report has to be
 * described again to show it.
 */
#include "planets/survey_report.h"

#include <cmath>
#include <iterator>

#include "planets/picture_loaders.h"
#include "planets/planet_resources.h"
#include "planets/planet_rules.h"
#include "store/config.h"
#include "store/files.h"
#include "store/number_text.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

// Molybdenum has to stay last: each mineral overwrites the report's formula text, and the last one
// is what remains.
constexpr std::array kMinerals{SurveyMineral::Neutronium, SurveyMineral::Duranium, SurveyMineral::Tritanium,
                               SurveyMineral::Molybdenum};

// Clans as persons: the Str form with two zeros, in thousands form.
std::string Persons(std::int32_t clans) { return FormatThousands(StrForm(clans) + "00"); }

// A yield rounded to a whole number, halves to the even one, in thousands form.
std::string YieldTextWide(double yield) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return ThousandsForm(static_cast<std::int64_t>(std::nearbyint(yield))) + " kt to be mined";
}

std::string RacePicture(const PlanetRecord& planet, const std::filesystem::path& folder) {
    if (planet.Natives < 1) return "x";
    return ResolveFile(folder, NativeRaceStem(planet.NativeRace) + ".bmp").string();
}

void DescribeNatives(const PlanetRecord& planet, SurveyReport& report) {
    report.natives = planet.Natives >= 1;
    if (!report.natives) {
        report.nativeLife = "No Native Life";
        // Population, race and government keep their empty strings.
        return;
    }
    report.nativeLife = "Native Life";
    report.nativePopulation = Persons(planet.Natives);
    report.nativeRace = NativeRaceName(planet.NativeRace);
    report.nativeGovernment = NativeGovName(planet.NativeGovernment);
}

void DescribeMineral(const PlanetRecord& planet, SurveyMineral mineral, double maxMines, const SurveySources& sources,
                     SurveyReport& report) {
    const std::int32_t ground = GroundAmount(planet, mineral);
    const std::int16_t density = Density(planet, mineral);
    // The enum value is the row index, so the enumerators must stay within kSurveyMinerals.
    SurveyMineralTexts& row = report.minerals[static_cast<std::size_t>(mineral)];
    row.surface = ThousandsForm(SurfaceAmount(planet, mineral)) + " kt";
    // The yield depends on the mines the colonists can run as well as on those built, so both are
    // passed, with the ground amount and the race's rate.
    const MiningYieldResult mined =
        MiningYield(maxMines, density, planet.Mines, ground, sources.miningRate, planet.NativeRace);
    report.formulaText = mined.formula;
    row.yield = YieldTextWide(mined.yield);
    row.residual = "Residual=" + PlainForm(ground);
    // The rate is a double, so the fraction survives the division: density 45 at rate 5 gives
    // 2.25.
    row.formation = RealStrForm(density * sources.formationRate / 100) + " kt to be formed";
    row.density = DensityWord(density) + "(" + ThousandsForm(density) + "% )";
}

}  // namespace

bool TakeSurveyCargo(PlanetRecord& planet, int row, std::int32_t planetAmount) {
    // Indexed by cargo row. The null entries at 0 and 5 mark rows the survey does not show.
    std::int32_t* const fields[] = {nullptr, &planet.Neutronium, &planet.Duranium, &planet.Tritanium,
                                    &planet.Molybdenum, nullptr, &planet.Colonists};
    // The range is tested before the table is read; a refused row leaves the record as it was.
    if (row < 0 || row >= static_cast<int>(std::size(fields)) || !fields[row]) return false;
    *fields[row] = planetAmount;
    return true;
}

std::int32_t SurfaceAmount(const PlanetRecord& planet, SurveyMineral mineral) {
    switch (mineral) {
        case SurveyMineral::Neutronium: return planet.Neutronium;
        case SurveyMineral::Duranium: return planet.Duranium;
        case SurveyMineral::Tritanium: return planet.Tritanium;
        case SurveyMineral::Molybdenum: return planet.Molybdenum;
    }
    // Reached only by a value outside the enumerators; the two accessors below end the same way.
    return 0;
}

std::int32_t GroundAmount(const PlanetRecord& planet, SurveyMineral mineral) {
    switch (mineral) {
        case SurveyMineral::Neutronium: return planet.GroundNeutronium;
        case SurveyMineral::Duranium: return planet.GroundDuranium;
        case SurveyMineral::Tritanium: return planet.GroundTritanium;
        case SurveyMineral::Molybdenum: return planet.GroundMolybdenum;
    }
    return 0;
}

std::int16_t Density(const PlanetRecord& planet, SurveyMineral mineral) {
    switch (mineral) {
        case SurveyMineral::Neutronium: return planet.DensityNeutronium;
        case SurveyMineral::Duranium: return planet.DensityDuranium;
        case SurveyMineral::Tritanium: return planet.DensityTritanium;
        case SurveyMineral::Molybdenum: return planet.DensityMolybdenum;
    }
    return 0;
}

std::string DensityWord(std::int32_t density) {
    // The first bound above the density decides: 9 is still "Very Scattered", 10 is "Scattered",
    // 69 is "Concentrated" and 70 is "Large Masses".
    if (density < 1) return "";
    if (density < 10) return "Very Scattered";
    if (density < 30) return "Scattered     ";
    if (density < 40) return "Dispersed     ";
    if (density < 70) return "Concentrated  ";
    return "Large Masses  ";
}

std::string NativeRaceStem(std::int16_t race) {
    static constexpr std::array<const char*, 9> kStems{"nrhuman", "nrbov", "nrliz", "nrav",  "nramor",
                                                       "nrin",    "nramph", "nrgymp", "nrsil"};
    // Races count from 1 and the table from 0, so race 1 reads entry 0 and race 9 entry 8.
    if (race < 1 || race > 9) return "";
    return kStems[static_cast<std::size_t>(race - 1)];
}

double SurveyFormationRate(std::string_view configText) { return LeadingReal(configText); }

SurveyReport DescribeSurvey(const PlanetRecord& planet, const SurveySources& sources) {
    SurveyReport report;
    report.planetPicture = PlanetPicturePath(sources.pictureFolder, sources.planetId).string();
    report.planet = sources.planetName;
    report.id = "ID " + StrForm(sources.planetId);
    DescribeNatives(planet, report);
    report.racePicture = RacePicture(planet, sources.pictureFolder);
    report.mines = StrForm(planet.Mines);
    // Zero has its own text because Persons would append two zeros to it.
    report.colonists = planet.Colonists == 0 ? "0" : Persons(planet.Colonists);
    report.friendlyCode = planet.FriendlyCode;
    // The record's figure runs opposite to the one shown: a stored 30 reads as 70 degrees.
    report.climate = StrForm(100 - planet.Temperature) + " deg";
    // Worked out once, as it depends on the colonists and not on the mineral.
    const double maxMines = MaxStructures(StructureKind::Mines, planet.Colonists);
    for (SurveyMineral mineral : kMinerals) DescribeMineral(planet, mineral, maxMines, sources, report);
    report.spinner = planet.Owner == sources.player;
    return report;
}

}  // namespace vk
