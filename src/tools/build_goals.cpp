#include "tools/build_goals.h"

#include <algorithm>

#include "ships/waypoint.h"

namespace vk {

bool IsGoalText(std::string_view text) { return ParseWholeNumber(text).has_value(); }

std::int16_t GoalValue(std::string_view text) {
    const auto number = ParseWholeNumber(text);
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(number.value_or(0), 0, kMaxBuildGoal));
}

BatchOutcome ApplyBuildGoals(AutomationRace& race, GoalMode mode, const BuildGoals& goals) {
    BatchWrites writes(race, kBatchPlanets | kBatchStarbases | kBatchAutomation);
    if (writes.stopped()) return writes.outcome();
    const std::int16_t remembered = CommitCurrentPlanet(race, writes);
    const RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    AutoBuildRecord& record = race.notes.WorkAutoBuild;
    const auto fill = [](std::int16_t& goal, std::int16_t value) {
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
