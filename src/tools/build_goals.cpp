/*
 * Sets structure goals on all own planets at once and builds factories, mines and defense posts
 * towards them. Both batches check their files, commit the current planet, walk the ids through
 * the shared working records and restore at the end; one rewrites automation records, the other
 * reads them as orders and writes planet records. BuildUpToGoals does the spending on a planet in
 * memory and touches no file, so the batch must write the planet afterwards.
 */
#include "tools/build_goals.h"

#include <algorithm>

#include "planets/planet_rules.h"
#include "store/number_text.h"

namespace vk {

std::int16_t GoalValue(std::string_view text) {
    return static_cast<std::int16_t>(WholeNumberInBox(text, 0, kMaxBuildGoal).value_or(0));
}

namespace {

// One structure kind as the building handles it.
struct BuildableStructure {
    // Member pointers let one BuildKind serve all three kinds; the count lives in the planet
    // record, the goal in the automation record.
    std::int16_t PlanetRecord::*count;
    std::int16_t AutoBuildRecord::*goal;
    std::int32_t price;  // megacredits; every structure also takes one supply
};

constexpr BuildableStructure kFactories{&PlanetRecord::Factories, &AutoBuildRecord::FactoriesGoal, 3};
constexpr BuildableStructure kMines{&PlanetRecord::Mines, &AutoBuildRecord::MinesGoal, 4};
constexpr BuildableStructure kDefense{&PlanetRecord::DefensePosts, &AutoBuildRecord::DefenseGoal, 10};

constexpr std::int16_t kSellOn = 1;

void BuildKind(PlanetRecord& planet, const BuildableStructure& kind, std::int16_t goal, bool sell, std::int32_t maximum) {
    std::int16_t& count = planet.*kind.count;
    while (goal > count) {
        if (planet.Megacredits < kind.price && sell) {
            const std::int32_t need = kind.price - planet.Megacredits;
            // Supplies sell one for one, and the strict comparison keeps one back for the
            // structure itself: for a defense post, a planet with 4 megacredits and 7 supplies
            // sells 6, pays 10 and the last supply, and is left with 0 of both.
            if (planet.Supplies > need) {
                planet.Supplies -= need;
                planet.Megacredits += need;
            }
        }
        // Returning ends this kind only, so the next one still gets its turn with whatever is
        // left.
        if (planet.Megacredits < kind.price || planet.Supplies <= 0 || count >= maximum) return;
        ++count;
        planet.Supplies -= 1;
        planet.Megacredits -= kind.price;
    }
}

}  // namespace

void BuildUpToGoals(PlanetRecord& planet, const AutoBuildRecord& goals, const BuildKinds& kinds,
                    const StructureMaxima& maxima) {
    const bool sell = goals.SellSuppliesFlag == kSellOn;
    // The order is a priority, since all three kinds draw on the same megacredits and supplies.
    if (kinds.factories) BuildKind(planet, kFactories, goals.*kFactories.goal, sell, maxima.factories);
    if (kinds.mines) BuildKind(planet, kMines, goals.*kMines.goal, sell, maxima.mines);
    if (kinds.defense) BuildKind(planet, kDefense, goals.*kDefense.goal, sell, maxima.defense);
}

BatchOutcome ApplyBuildGoals(AutomationRace& race, GoalMode mode, const BuildGoals& goals) {
    BatchWrites writes(race, kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    const std::int16_t remembered = CommitCurrentPlanet(race, writes);
    const RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    // A reference to the working record, which is what writes.autoBuild writes, so the commit
    // above has to come before the loop overwrites it.
    AutoBuildRecord& record = race.notes.WorkAutoBuild;
    const auto fill = [](std::int16_t& goal, std::int16_t value) {
        // Zero stands for a goal not set, so other values are kept; a fill value of 0 changes
        // nothing.
        if (goal == 0) goal = value;
    };
    for (int id = 1; id <= kMaxPlanetId && !writes.stopped(); ++id) {
        if (!IsOwnPlanet(race, id)) continue;
        record = ReadAutoBuild(autoFile, id);
        switch (mode) {
            case GoalMode::SellOn: record.SellSuppliesFlag = 1; break;
            case GoalMode::SellOff: record.SellSuppliesFlag = 0; break;
            case GoalMode::FillZeroGoals:
                fill(record.MinesGoal, goals.mines);
                fill(record.FactoriesGoal, goals.factories);
                fill(record.DefenseGoal, goals.defense);
                break;
            case GoalMode::SetAllGoals:
                record.MinesGoal = goals.mines;
                record.FactoriesGoal = goals.factories;
                record.DefenseGoal = goals.defense;
                break;
        }
        writes.autoBuild(id);
    }
    RestoreCurrentPlanet(race, remembered);
    return writes.outcome();
}

}  // namespace vk

namespace vk {

StructureMaxima PlanetRuleMaxima(std::int32_t clans) {
    // The values are positional, mines before factories, as in StructureMaxima; BuildUpToGoals
    // works in a different order.
    return {MaxStructures(StructureKind::Mines, clans), MaxStructures(StructureKind::Factories, clans),
            MaxStructures(StructureKind::DefensePosts, clans)};
}

BatchOutcome AutoBuildStructures(AutomationRace& race, const BuildKinds& kinds, const MaximaRule& maxima,
                                 const BatchProgress& progress) {
    BatchWrites writes(race, kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    const std::int16_t remembered = CommitCurrentPlanet(race, writes);
    const RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    PlanetRecord& planet = race.records.WorkPlanet;
    for (int id = 1; id <= kMaxPlanetId && !writes.stopped(); ++id) {
        if (progress) progress(id);
        if (!IsOwnPlanet(race, id)) continue;
        const int k = race.tables.planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
        race.records.CurrentPlanetId = static_cast<std::int16_t>(id);
        ReadPlanet(race.records, k);
        race.notes.WorkAutoBuild = ReadAutoBuild(autoFile, id);
        BuildUpToGoals(planet, race.notes.WorkAutoBuild, kinds, maxima(planet.Colonists));
        writes.planet(k);
    }
    // Also reached when a write stopped the loop, so the gauge does not stay at the failing id.
    if (progress) progress(0);
    RestoreCurrentPlanet(race, remembered);
    return writes.outcome();
}

}  // namespace vk
