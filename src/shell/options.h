// What the options windows work out without a window: the race-name switch
// file, the range of the map size boxes, and which colour of the
// palette a mouse press picks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace vk {

inline constexpr const char* kRaceNamesFile = "RN.DAT";

// Writes the race-name switch as one int16 at position 1 of RN.DAT in the
// game folder (created when missing; the rest of the file is kept).
bool WriteRaceNamesSwitch(const std::filesystem::path& gameFolder, std::int16_t value);

// The map size boxes take a correction of at most this many twips either
// way (about 2100 pixels): more than a chart window's frame needs, and little
// enough that the chart stays on its window.
inline constexpr std::int32_t kMapSizeAdjustLimit = 32000;

// The palette's colour boxes, in pixels: the top and height of name box c.
struct PaletteBox {
    int top = 0;
    int height = 0;
};
inline constexpr int kPaletteLeft = 5;    // a press must lie strictly between these
inline constexpr int kPaletteRight = 259;

// The colour a press at (x, y) picks: nothing unless 5 < x < 259; else the
// last box c with top < y < top + height, or 0 when no box holds y.
std::optional<int> PaletteColourAt(int x, int y, std::span<const PaletteBox> boxes);

}  // namespace vk
