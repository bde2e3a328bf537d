// What the mineral report (the planet detail window) shows, worked out
// without a window: the caption rows, the texts of its value labels for a
// planet record, its own stepping through the planets with a record, the
// text scale of its layout and the texts other windows write into it while
// cargo moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

// The value labels, in the order the window fills them from the record.
enum DetailValue : std::size_t {
    kDetailNeutronium, kDetailGroundNeutronium, kDetailDensityNeutronium,
    kDetailDuranium, kDetailGroundDuranium, kDetailDensityDuranium,
    kDetailTritanium, kDetailGroundTritanium, kDetailDensityTritanium,
    kDetailMolybdenum, kDetailGroundMolybdenum, kDetailDensityMolybdenum,
    kDetailColonistHappiness, kDetailColonists, kDetailColonistTax,
    kDetailNatives, kDetailNativeHappiness, kDetailGovernment, kDetailNativeTax, kDetailNativeRace,
    kDetailMegacredits, kDetailSupplies, kDetailClimate, kDetailMines, kDetailFactories, kDetailDefense,
    kDetailValueCount,
};

// The control names of the value labels ("lblN", "lblNG", ... "lblDefense").
extern const std::array<const char*, kDetailValueCount> kDetailValueNames;

// One row of the report: its caption label Label(index) and the value
// labels beside it (none for the column heads).
struct DetailRow {
    int captionIndex;
    const char* caption;
    std::array<std::optional<DetailValue>, 3> values;
};
inline constexpr int kDetailCaptionCount = 20;  // Label(0) .. Label(19)
extern const std::array<DetailRow, kDetailCaptionCount> kDetailRows;
// The caption over the density column (Label1).
inline constexpr const char* kDetailPercentCaption = "%";

using DetailTexts = std::array<std::string, kDetailValueCount>;

// Every value label's text for the planet record.
DetailTexts DescribeDetectedPlanet(const PlanetRecord& planet);
// lblPID: "ID " followed by the Str form of the id.
std::string DetectedPlanetIdText(std::int16_t planetId);
// The window's caption.
inline constexpr const char* kMineralReportCaption = "Mineral Report";

// The next planet with a record in the race's planet file from `from`,
// downwards (direction -1, wrapping from 1 to 500) or upwards (+1, wrapping
// from 500 to 1); `from` itself when it is the only one. Nothing when the
// race has no planet record at all.
std::optional<std::int16_t> StepDetectedPlanet(const PlanetTable& planets, std::int16_t from, int direction);

// The text scale of the layout for the window's inner size in pixels: the
// smaller of width ÷ 240 and height ÷ 370, each rounded down to a quarter,
// times percent ÷ 100; at least 0.1, and at least 1 when the windowing
// system rescales its own controls.
double DetailTextScale(int innerWidth, int innerHeight, int percent, bool systemRescales);
inline constexpr double kDetailCaptionPoints = 8.25;
inline constexpr double kDetailValuePoints = 9.75;

// What a cargo move writes into the open report: the value label of a
// cargo row (1 neutronium .. 7 megacredits, as the transporters number
// them) and its text for the planet's new amount; nothing for another row.
struct DetailCargoText {
    DetailValue label;
    std::string text;
};
std::optional<DetailCargoText> DescribeDetailCargo(int row, std::int32_t planetAmount);

}  // namespace vk
