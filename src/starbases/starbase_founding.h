// Founding a starbase on the current planet: the fixed cost, the rows of the
// "Build StarBase" dialog with the turns each shortfall needs, and the order
// itself (the cost taken from the planet and its build flag set).
//
// The turns needed come from the planet's income and mining yield worked
// out by the planet rules, never from a label's text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_canvas.h"
#include "store/records.h"

namespace vk {

// The rows of the dialog, in its order.
enum FoundingRow : std::size_t { kFoundMegacredits, kFoundDuranium, kFoundTritanium, kFoundMolybdenum, kFoundingRows };

// 900 megacredits, 120 kt duranium, 402 kt tritanium, 340 kt molybdenum.
inline constexpr std::array<std::int32_t, kFoundingRows> kStarbaseCost{900, 120, 402, 340};

// What the planet gains per turn for each row: its tax income (colonists,
// plus natives when it has any) and the mining yield of each mineral,
// rounded to whole numbers (halves to even).
struct FoundingIncome {
    std::array<std::int64_t, kFoundingRows> perTurn{};
};
// `miningRate` is the owner race's configured mining rate in percent.
FoundingIncome PlanetFoundingIncome(const PlanetRecord& planet, std::int16_t player, std::int16_t miningRate);

// The turns until `perTurn` covers the shortfall of `amount` below `cost`:
// 0 when nothing is missing, else ⌊(cost − amount) ÷ perTurn⌋ + 1 (one more
// also for an exact multiple); nothing ("Never") without any gain.
std::optional<std::int64_t> TurnsNeeded(std::int64_t cost, std::int64_t amount, std::int64_t perTurn);

struct FoundingRowView {
    std::string needed;   // the fixed label: "900 ", "120", "402", "340"
    std::string inStore;  // plain
    ChartColor inStoreBack;
    ChartColor inStoreFore;
    std::string turns;    // plain, or "Never"
    ChartColor turnsFore;
};

struct FoundingView {
    std::array<FoundingRowView, kFoundingRows> rows{};
    bool beginEnabled = false;  // every amount reaches its cost
};
FoundingView DescribeFounding(const PlanetRecord& planet, const FoundingIncome& income);

// Begin Construction: when the planet holds the whole cost, takes it and
// sets the build flag (true); otherwise, and for a planet whose starbase is
// already ordered, nothing changes.
bool BeginStarbase(PlanetRecord& planet);

}  // namespace vk
