/*
 * Works out how much of a mineral is mined or formed per turn and turns the numbers into panel
 * text. MiningRate looks up a race's percentage for MiningYield under a configuration key built
 * from the race name, with a default to fall back on. The amounts themselves stay unrounded
 * doubles and rounding is left to the texts, so a caller can go on calculating with the exact
 * value.
 */
#include "planets/planet_resources.h"

#include <array>

#include "store/config.h"
#include "store/number_text.h"

namespace vk {
namespace {

constexpr std::array<const char*, 12> kRaceFullNames = {
    "",          "The Feds",          "The Lizards",     "The Bird Men", "The Fascists", "The Privateers",
    "The Cyborg", "The Crystal People", "The Evil Empire", "The Robots",   "The Rebels",   "The Colonies",
};

double MiningFactor(double nativeRace) {
    if (nativeRace == 3) return 2;
    return nativeRace >= 0 ? 1 : 0;
}

}  // namespace

MiningYieldResult MiningYield(double maxMines, double density, double mines, double ground, double rate,
                              double nativeRace) {
    // Capped before the formula is built, so the tool tip shows the mines that count: 250 mines
    // with a maximum of 210 appear as 210.
    if (mines > maxMines) mines = maxMines;
    const double factor = MiningFactor(nativeRace);
    MiningYieldResult result;
    result.yield = density * mines * rate * factor / 10000;
    result.formula = "(" + RealStrForm(mines) + "*" + RealStrForm(density) + "*" + RealStrForm(rate) + "*" +
                     RealStrForm(factor) + ")/10000=" + StrForm(RoundToInt16(result.yield));
    // The formula keeps the uncapped result and the cap is appended: a yield of 50 over a ground
    // of 30 shows 50, then the arrow and 30.
    if (result.yield > ground) {
        result.yield = ground;
        result.formula += " --> " + RealStrForm(ground);
    }
    return result;
}

std::string RaceFullNameDefault(std::int16_t race) {
    if (race < 1 || race >= static_cast<int>(kRaceFullNames.size())) return {};
    return kRaceFullNames[static_cast<std::size_t>(race)];
}

std::string MiningRateKey(std::int16_t race) { return "MMR." + RaceFullNameDefault(race); }

std::string MiningRateDefault(std::int16_t race) {
    if (race == 1) return "70";
    if (race == 2) return "200";
    return "100";
}

std::int16_t MiningRate(std::int16_t race) { return GetConfigNumber16(MiningRateKey(race), MiningRateDefault(race)); }

double FormedAmount(std::int32_t density, std::int32_t rate) {
    // Widening one factor makes the product 64-bit, so large arguments cannot overflow before the
    // division.
    return static_cast<double>(std::int64_t{density} * rate) / 100;
}

std::string DensityText(std::int32_t density) { return StrForm(density) + "%"; }

std::string FormationText(std::int32_t density, std::int32_t rate) { return RealStrForm(FormedAmount(density, rate)); }

std::string FormationToolTip(std::int32_t density, std::int32_t rate) {
    return StrForm(density) + "*" + RealStrForm(rate / 100.0);
}

std::string YieldText(double yield) { return ThousandsForm(RoundToInt16(yield)); }

ResourceFrameTitle ResourceFrameCaption(bool configFileFound) {
    if (configFileFound) return {"Resources", false};
    return {"Resources - Calculated using default config settings", true};
}

}  // namespace vk
