// The resource plot's levels, values and circles.
#include "chart/resource_plot.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_draw.h"
#include "store/number_text.h"

namespace vk {

namespace {

// The sum is made in 64 bits because two 32-bit amounts can exceed 32: 2,000,000,000 mined plus as
// much in the ground is 4,000,000,000, which Clamp32 then holds at 2,147,483,647. An unknown
// source counts as 0.
std::int64_t Mineral(std::int32_t mined, std::int32_t ground, std::int32_t source) {
    switch (source) {
    case 1: return mined;
    case 2: return ground;
    case 3: return std::int64_t{mined} + ground;
    default: return 0;
    }
}

std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Turns the source text into the number Mineral switches on. The match is exact, upper and lower
// case included, and 0 stands for no known source; DataPlotValue then gives no value at all
// instead of a value of 0.
std::int32_t SourceNumber(std::string_view source) {
    if (source == "Surface") return 1;
    if (source == "Ground") return 2;
    if (source == "Both") return 3;
    return 0;
}

// DataPlotValue relies on this set of four: it tests the first three names and takes whatever is
// left as mode 4. A fifth name added here would be read as the fourth mineral unless that chain
// grows too.
bool IsMineralChart(std::string_view chart) {
    return chart == "Neutronium" || chart == "Duranium" || chart == "Tritanium" || chart == "Molybdanium";
}

}  // namespace

std::optional<PlotLevels> PlotLevelsFor(std::int32_t mode) {
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: return PlotLevels{{0, 50, 100, 500, 1000, 5000, 10000, 20000}, " kt"};
    case 5: return PlotLevels{{0, 100, 200, 1000, 5000, 10000, 20000, 50000}, " credits"};
    case 7:
    case 8: return PlotLevels{{0, 10, 50, 100, 1000, 2500, 5000, 9000}, " clans"};
    default: return std::nullopt;
    }
}

std::string PlotLegendText(std::int32_t level, const std::string& unit) { return SpacedNumber(level) + unit; }

std::optional<std::string> PlotCaption(std::int32_t mode) {
    static const char* captions[] = {"", "Neutronium", "Duranium", "Tritanium", "Molybdenum", "Credits",
                                     "Supplies", "Colonists", "Natives", ""};
    // The check keeps the index within the ten captions. Choice 9 passes it and gets the empty
    // text, which differs from having no caption.
    if (mode < 1 || mode > 9) return std::nullopt;
    return captions[mode];
}

// The source matters for modes 1 to 4 alone; the other modes take one field of the record as it
// is.
std::int32_t PlotValueOf(const PlanetRecord& p, std::int32_t mode, std::int32_t source) {
    switch (mode) {
    case 1: return Clamp32(Mineral(p.Neutronium, p.GroundNeutronium, source));
    case 2: return Clamp32(Mineral(p.Duranium, p.GroundDuranium, source));
    case 3: return Clamp32(Mineral(p.Tritanium, p.GroundTritanium, source));
    case 4: return Clamp32(Mineral(p.Molybdenum, p.GroundMolybdenum, source));
    case 5: return p.Megacredits;
    case 6: return p.Supplies;
    case 7: return p.Colonists;
    case 8: return p.Natives;
    default: return 0;
    }
}

void ComputePlotValues(ResourcePlot& plot, const PlanetTable& planets, std::int16_t player,
                       const std::function<std::optional<PlanetRecord>(std::int16_t)>& readPlanet) {
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        // The test on player keeps a player of 0 from matching planets whose Owner is 0. Skipped
        // planets keep the PlotValue they had, as nothing is cleared here.
        if (planets[static_cast<std::size_t>(id)].Owner != player || player <= 0) continue;
        const auto record = readPlanet(static_cast<std::int16_t>(id));
        // A record that can't be read sets the value to 0, so no earlier value stays behind.
        plot.PlotValue[static_cast<std::size_t>(id)] = record ? PlotValueOf(*record, plot.PlotMode, plot.PlotSource) : 0;
    }
}

std::int16_t CalculateRadius(std::int32_t value, std::int32_t step) {
    if (step == 0) return 0;
    // The division is done in double, so the fraction reaches the rounding: 250 / 100 = 2.5 gives
    // 2 and 350 / 100 = 3.5 gives 4. A quotient of 100,000 is held at 32,767 before the cast.
    return static_cast<std::int16_t>(std::clamp(RoundEven(double(value) / step), -32768, 32767));
}

PlotStep ReadPlotStep(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone must be caught first, since substr throws when its start lies past
    // the end.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    // A step beyond 32 bits, however many digits it has (an infinite one
    // too), is the largest one.
    const double value = LeadingDecimalValue(text, ExponentPart::Stop).value_or(0);
    PlotStep result{RoundEven(value), {}};
    // The test follows the rounding: 0.6 becomes 1 and passes, while 0.5 becomes 0 and is refused.
    // A text without a leading number counts as 0 and gets the same error.
    if (result.step < 1) result.error = "The increment step must be a whole number of 1 or more; nothing was plotted.";
    return result;
}

std::optional<std::int32_t> DataPlotValue(const PlanetRecord& p, std::string_view chart, std::string_view source) {
    if (IsMineralChart(chart)) {
        const auto n = SourceNumber(source);
        if (n == 0) return std::nullopt;
        const std::int32_t mode = chart == "Neutronium" ? 1 : chart == "Duranium" ? 2 : chart == "Tritanium" ? 3 : 4;
        return PlotValueOf(p, mode, n);
    }
    if (chart == "Credits") return p.Megacredits;
    if (chart == "Supplies") return p.Supplies;
    if (chart == "Colonists") return p.Colonists;
    if (chart == "Natives") return p.Natives;
    if (chart == "Temperature") return p.Temperature;
    return std::nullopt;
}

std::vector<DataPlotCircle> DataPlotCircles(const PlanetTable& planets, std::int16_t player, std::string_view chart,
                                            std::string_view source, std::int32_t step,
                                            const std::function<std::optional<PlanetRecord>(std::int16_t)>& readPlanet) {
    std::vector<DataPlotCircle> circles;
    if (step < 1) return circles;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& planet = planets[static_cast<std::size_t>(id)];
        if (planet.Owner != player || player <= 0) continue;
        const auto record = readPlanet(static_cast<std::int16_t>(id));
        // An unreadable planet, or one without a value for this choice, adds no circle, whereas a
        // value of 0 still adds one of radius 0.
        if (!record) continue;
        const auto value = DataPlotValue(*record, chart, source);
        if (!value) continue;
        circles.push_back({planet.X, planet.Y, CalculateRadius(*value, step)});
    }
    return circles;
}

PlotControlStates PlotControlsFor(std::string_view chart) {
    if (IsMineralChart(chart)) return {true, true, false, false};
    if (chart == "Native type") return {false, false, true, false};
    if (chart == "Native government") return {false, false, false, true};
    return {false, true, false, false};
}

}  // namespace vk
