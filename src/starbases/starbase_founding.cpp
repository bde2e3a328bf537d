/*
 * Works out whether a planet can pay for a starbase, how many turns each shortfall will take, and
 * takes the payment. PlanetFoundingIncome supplies the gain per row, DescribeFounding turns it
 * into texts and colours through TurnsNeeded, and BeginStarbase checks the amounts again for
 * itself before it pays. All of them share one row order, with megacredits first and the three
 * minerals after.
 */
#include "starbases/starbase_founding.h"

#include <cmath>

#include "planets/planet_resources.h"
#include "planets/planet_rules.h"
#include "store/number_text.h"

namespace vk {
namespace {

constexpr ChartColor kGreen = ChartColor::Rgb(0, 255, 0);
constexpr ChartColor kRed = ChartColor::Rgb(255, 0, 0);
constexpr ChartColor kFoundingBlack = ChartColor::Rgb(0, 0, 0);

// Shown as they stand, not derived from kStarbaseCost, so a changed cost has to be changed here
// too.
constexpr const char* kNeededTexts[kFoundingRows] = {"900 ", "120", "402", "340"};

struct MineralColumns {
    std::int32_t PlanetRecord::*store;
    std::int32_t PlanetRecord::*ground;
    std::int16_t PlanetRecord::*density;
};
// Duranium, tritanium, molybdenum: the dialog's mineral rows.
constexpr MineralColumns kMinerals[] = {
    {&PlanetRecord::Duranium, &PlanetRecord::GroundDuranium, &PlanetRecord::DensityDuranium},
    {&PlanetRecord::Tritanium, &PlanetRecord::GroundTritanium, &PlanetRecord::DensityTritanium},
    {&PlanetRecord::Molybdenum, &PlanetRecord::GroundMolybdenum, &PlanetRecord::DensityMolybdenum},
};

std::int32_t InStore(const PlanetRecord& planet, std::size_t row) {
    // Row 0 is the money, so mineral row r sits at kMinerals[r - 1]; duranium, row 1, is element
    // 0.
    return row == kFoundMegacredits ? planet.Megacredits : planet.*kMinerals[row - 1].store;
}

}  // namespace

FoundingIncome PlanetFoundingIncome(const PlanetRecord& planet, std::int16_t player, std::int16_t miningRate) {
    FoundingIncome income;
    income.perTurn[kFoundMegacredits] =
        ColonistIncome(planet, player) + (planet.Natives > 0 ? NativeIncome(planet) : 0);
    const double maxMines = MaxStructures(StructureKind::Mines, planet.Colonists);
    for (std::size_t row = kFoundDuranium; row < kFoundingRows; ++row) {
        const MineralColumns& m = kMinerals[row - 1];
        const MiningYieldResult yield =
            MiningYield(maxMines, planet.*m.density, planet.Mines, planet.*m.ground, miningRate, planet.NativeRace);
        // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
        income.perTurn[row] = static_cast<std::int64_t>(std::nearbyint(yield.yield));
    }
    return income;
}

std::optional<std::int64_t> TurnsNeeded(std::int64_t cost, std::int64_t amount, std::int64_t perTurn) {
    // Tested before the income, so a cost already covered gives 0 even on a planet that gains
    // nothing. The next test also keeps zero out of the division.
    if (amount >= cost) return 0;
    if (perTurn <= 0) return std::nullopt;
    // With cost 402, amount 300 and 50 per turn, 102 / 50 is 2, plus 1 makes 3. A shortfall of
    // exactly 100 also gives 3.
    return (cost - amount) / perTurn + 1;
}

FoundingView DescribeFounding(const PlanetRecord& planet, const FoundingIncome& income) {
    FoundingView view;
    view.beginEnabled = true;
    for (std::size_t row = 0; row < kFoundingRows; ++row) {
        const std::int32_t amount = InStore(planet, row);
        const bool enough = amount >= kStarbaseCost[row];
        FoundingRowView& r = view.rows[row];
        r.needed = kNeededTexts[row];
        r.inStore = PlainForm(amount);
        r.inStoreBack = enough ? kGreen : kRed;
        r.inStoreFore = enough ? kFoundingBlack : kGreen;
        const std::optional<std::int64_t> turns = TurnsNeeded(kStarbaseCost[row], amount, income.perTurn[row]);
        r.turns = turns ? PlainForm(*turns) : "Never";
        r.turnsFore = kGreen;
        // One short row turns the flag off for good, whatever the later rows hold.
        view.beginEnabled = view.beginEnabled && enough;
    }
    return view;
}

bool BeginStarbase(PlanetRecord& planet) {
    if (planet.BuildBase != 0) return false;
    // All four rows are checked before anything is subtracted, so a planet short of one mineral
    // pays nothing. Holding exactly the cost is enough and leaves 0.
    for (std::size_t row = 0; row < kFoundingRows; ++row)
        if (InStore(planet, row) < kStarbaseCost[row]) return false;
    planet.Megacredits -= kStarbaseCost[kFoundMegacredits];
    planet.Duranium -= kStarbaseCost[kFoundDuranium];
    planet.Tritanium -= kStarbaseCost[kFoundTritanium];
    planet.Molybdenum -= kStarbaseCost[kFoundMolybdenum];
    planet.BuildBase = 1;
    return true;
}

}  // namespace vk
