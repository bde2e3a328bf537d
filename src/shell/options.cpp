/*
 * Stores the race-name switch in its file and turns a mouse press into a palette index.
 */
#include "shell/options.h"

#include "store/bytes.h"
#include "store/files.h"

namespace vk {

bool WriteRaceNamesSwitch(const std::filesystem::path& gameFolder, std::int16_t value) {
    RandomAccessFile file;
    if (!file.open(ResolveFile(gameFolder, kRaceNamesFile), true)) return false;
    return file.writeInt16(1, value);
}

std::optional<int> PaletteColourAt(int x, int y, std::span<const PaletteBox> boxes) {
    if (x <= kPaletteLeft || x >= kPaletteRight) return std::nullopt;
    int picked = 0;
    // The loop runs on after a hit, so the later of two overlapping boxes wins.
    for (std::size_t c = 0; c < boxes.size(); ++c) {
        if (boxes[c].top < y && y < boxes[c].top + boxes[c].height) picked = static_cast<int>(c);
    }
    return picked;
}

}  // namespace vk
