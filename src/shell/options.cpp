#include "shell/options.h"

#include <charconv>

#include "store/bytes.h"
#include "store/files.h"

namespace vk {

bool WriteRaceNamesSwitch(const std::filesystem::path& gameFolder, std::int16_t value) {
    RandomAccessFile file;
    if (!file.open(ResolveFile(gameFolder, kRaceNamesFile), true)) return false;
    return file.writeInt16(1, value);
}

std::optional<std::int32_t> WholeNumberOf(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<int> PaletteColourAt(int x, int y, std::span<const PaletteBox> boxes) {
    if (x <= kPaletteLeft || x >= kPaletteRight) return std::nullopt;
    int picked = 0;
    for (std::size_t c = 0; c < boxes.size(); ++c) {
        if (boxes[c].top < y && y < boxes[c].top + boxes[c].height) picked = static_cast<int>(c);
    }
    return picked;
}

}  // namespace vk
