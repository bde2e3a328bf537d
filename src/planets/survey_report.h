// The planet survey: the texts of the survey window for the current planet
// (natives, colonists, mines, the four minerals' amounts, yields, formation
// and density words, climate, friendly code), whether its spinner shows, and
// the pictures it asks for. Worked out from the planet record alone.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/records.h"

namespace vk {

// The survey's minerals in the order of its rows and gauges.
enum class SurveyMineral { Neutronium, Duranium, Tritanium, Molybdenum };
inline constexpr std::size_t kSurveyMinerals = 4;

// One mineral's row.
struct SurveyMineralTexts {
    std::string surface;    // lblEle?: " 1,234 kt"
    std::string yield;      // lblEleTbm?: " 31 kt to be mined"
    std::string residual;   // lblAmount?: "Residual=1234"
    std::string formation;  // lblEleTbf?: " 2.25 kt to be formed"
    std::string density;    // lblMass?: "Concentrated  ( 55% )"
};

struct SurveyReport {
    std::string planet;  // lblPlanet
    std::string id;      // lblID: "ID  57"
    bool natives = false;  // the native values, their captions and the race picture show
    std::string nativeLife;                  // "Native Life" or "No Native Life"
    std::string nativePopulation, nativeRace, nativeGovernment;  // empty without natives
    std::string colonists;  // lblCPop
    std::string mines;      // lblMine
    std::string climate;    // lblClimate: " 50 deg"
    std::string friendlyCode;
    std::array<SurveyMineralTexts, kSurveyMinerals> minerals;  // in SurveyMineral order
    bool spinner = false;  // the planet belongs to the current player
    std::string planetPicture;  // the paths handed to the picture loaders
    std::string racePicture;    // "x" without natives
    std::string formulaText;    // the last mining yield's formula (Molybdenum's)
};

struct SurveySources {
    std::int16_t planetId = 0;
    std::int16_t player = 0;
    std::string planetName;
    std::filesystem::path pictureFolder;
    double formationRate = 5;     // isotope formation, percent of the density per turn
    std::int16_t miningRate = 100;  // the owner race's mining rate, percent
};

SurveyReport DescribeSurvey(const PlanetRecord& planet, const SurveySources& sources);

// The formation rate as the configured text gives it: the real number it
// starts with once trimmed, 0 when it starts with none.
double SurveyFormationRate(std::string_view configText);

// The word for a mineral density, padded to 14 characters ("" below 1).
std::string DensityWord(std::int32_t density);
// The picture stem of a native race ("nrhuman" .. "nrsil"), "" for others.
std::string NativeRaceStem(std::int16_t race);

// A cargo move's new planet amount of a row (1 neutronium, 2 duranium,
// 3 tritanium, 4 molybdenum, 6 colonist clans) put into the record the
// survey shows; false, and nothing changes, for a row it does not show.
bool TakeSurveyCargo(PlanetRecord& planet, int row, std::int32_t planetAmount);

// A planet's ground amount and density of one survey mineral, and its surface amount.
std::int32_t SurfaceAmount(const PlanetRecord& planet, SurveyMineral mineral);
std::int32_t GroundAmount(const PlanetRecord& planet, SurveyMineral mineral);
std::int16_t Density(const PlanetRecord& planet, SurveyMineral mineral);

}  // namespace vk
