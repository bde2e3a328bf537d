// Mining and isotope formation: the yield of one mineral per turn with the
// formula the screens show as its tool tip, the configured mining rate of
// the owner's race, the formation estimate, and the texts of the planet
// screen's resource panel.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

// The yield of one mineral for one turn and how it was worked out.
struct MiningYieldResult {
    double yield = 0;     // not rounded
    std::string formula;  // "( 100* 50* 100* 1)/10000= 50", " --> " and the ground when capped
};

// density × mines × rate × factor ÷ 10000, in that order in double
// precision, where mines beyond `maxMines` do not mine and the factor is 2
// for native race 3, 1 for any other race 0 or above, else 0; never more
// than `ground`.
MiningYieldResult MiningYield(double maxMines, double density, double mines, double ground, double rate,
                              double nativeRace);

// The built-in full name of a race (1 "The Feds" .. 11 "The Colonies"),
// which names its mining-rate key whatever the game's race name file says;
// empty for any other number.
std::string RaceFullNameDefault(std::int16_t race);
// The configuration key of a race's mining rate: "MMR." and that name.
std::string MiningRateKey(std::int16_t race);
// The rate used without a configured one: 70 for race 1, 200 for race 2,
// 100 for every other.
std::string MiningRateDefault(std::int16_t race);
// The configured mining rate of the race, in percent (config2.txt).
std::int16_t MiningRate(std::int16_t race);

// The isotope formation of one mineral per turn: density × rate ÷ 100,
// with the product worked out wide (45 and 5 give 2.25).
double FormedAmount(std::int32_t density, std::int32_t rate);

// Texts of the resource panel.
std::string DensityText(std::int32_t density);                            // " 45%"
std::string FormationText(std::int32_t density, std::int32_t rate);       // " 2.25"
std::string FormationToolTip(std::int32_t density, std::int32_t rate);    // " 45* .05"
std::string YieldText(double yield);                                      // " 1,235": rounded, thousands form

// The frame caption and whether it warns (red) that config2.txt was not found.
struct ResourceFrameTitle {
    std::string caption;
    bool defaults = false;
};
ResourceFrameTitle ResourceFrameCaption(bool configFileFound);

}  // namespace vk
