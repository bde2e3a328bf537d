// The resource plot: trigger levels and legend of the ring plot, the ring
// values of the own planets, and the one-time data plot of circles whose
// radius is a planet's value divided by a step.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_view.h"
#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

inline constexpr std::int16_t kPlotNone = 9;

struct PlotLevels {
    std::array<std::int32_t, 8> thresholds{};  // entries 1..7
    std::string unit;
};

// The levels of a ring plot choice 1..8; nothing for other choices.
std::optional<PlotLevels> PlotLevelsFor(std::int32_t mode);
// The legend caption of one level: " 500 kt".
std::string PlotLegendText(std::int32_t level, const std::string& unit);
// The caption of the panel's lblPlot for a choice 1..9 ("" for 9); nothing outside.
std::optional<std::string> PlotCaption(std::int32_t mode);
// A planet's ring value for a choice and a mineral source.
std::int32_t PlotValueOf(const PlanetRecord& planet, std::int32_t mode, std::int32_t source);
// Fills PlotValue of the player's planets from their records.
void ComputePlotValues(ResourcePlot& plot, const PlanetTable& planets, std::int16_t player,
                       const std::function<std::optional<PlanetRecord>(std::int16_t id)>& readPlanet);

// value / step, rounded halves to even, kept in 16 bits.
std::int16_t CalculateRadius(std::int32_t value, std::int32_t step);

// The data plot's step from its text: leading and trailing blanks removed,
// the leading number rounded and held within 32 bits however large; an
// error text when it is below 1.
struct PlotStep {
    std::int32_t step = 0;
    std::string error;  // empty when the step is usable
};
PlotStep ReadPlotStep(std::string_view text);

// The value a data plot choice ("Neutronium" .. "Temperature") takes from a
// planet; nothing for "Native type", "Native government" and unknown texts.
std::optional<std::int32_t> DataPlotValue(const PlanetRecord& planet, std::string_view chart, std::string_view source);

// The circles of a data plot of the player's planets.
std::vector<DataPlotCircle> DataPlotCircles(const PlanetTable& planets, std::int16_t player, std::string_view chart,
                                            std::string_view source, std::int32_t step,
                                            const std::function<std::optional<PlanetRecord>(std::int16_t id)>& readPlanet);

// Which of the plot window's controls the chart choice enables.
struct PlotControlStates {
    bool source = false, step = false, native = false, government = false;
    bool operator==(const PlotControlStates&) const = default;
};
PlotControlStates PlotControlsFor(std::string_view chart);

}  // namespace vk
