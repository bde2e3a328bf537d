// Structure goals of every own planet: the goals and the sell flag set for
// all planets at once from the automation window, and the automatic
// building of factories, mines and defense posts up to those goals.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "store/notes_auto.h"
#include "store/records.h"
#include "tools/automation_frame.h"

namespace vk {

inline constexpr std::int16_t kMaxBuildGoal = 1000;

// The goal a box gives: 0 for an empty or unreadable text, else the number
// rounded (halves to even) and held to 0..1000, however large.
std::int16_t GoalValue(std::string_view text);

// The modes of ApplyBuildGoals, by button.
enum class GoalMode : int { SellOn = 0, SellOff = 1, FillZeroGoals = 2, SetAllGoals = 3 };

struct BuildGoals {
    std::int16_t mines = 0;
    std::int16_t factories = 0;
    std::int16_t defense = 0;
};

// Sets the sell flag or the goals in every own planet's automation record
// (each is written, changed or not); no planet record is touched.
BatchOutcome ApplyBuildGoals(AutomationRace& race, GoalMode mode, const BuildGoals& goals);

// The structure kinds the building may build (the window's check boxes).
struct BuildKinds {
    bool mines = true;
    bool factories = true;
    bool defense = true;
};

// The most structures of each kind the planet's colonists allow.
struct StructureMaxima {
    std::int32_t mines = 0;
    std::int32_t factories = 0;
    std::int32_t defense = 0;
};

// Builds factories, then mines, then defense posts on one planet, each kind
// while its goal is above its count, within its maximum, paying megacredits
// and one supply each; with the sell flag, supplies are sold for the
// megacredits missing for the next one.
void BuildUpToGoals(PlanetRecord& planet, const AutoBuildRecord& goals, const BuildKinds& kinds,
                    const StructureMaxima& maxima);

// The maxima for a number of colonist clans.
using MaximaRule = std::function<StructureMaxima(std::int32_t clans)>;
// The planet rules' maxima.
StructureMaxima PlanetRuleMaxima(std::int32_t clans);

// Builds on every own planet (the gauge follows ids 1..500, then goes back
// to 0) and writes every own planet's record; the automation records are
// only read.
BatchOutcome AutoBuildStructures(AutomationRace& race, const BuildKinds& kinds, const MaximaRule& maxima,
                                 const BatchProgress& progress);

}  // namespace vk
