// Feeds arbitrary bytes to the MISSION.INI reader for every player: each
// entry it lists is one line of the file with the race list blanked, its
// flags are only the intercept and tow bits, and nobody sees more entries
// than the file has lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ships/ship_dialogs.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')) + 1;
    for (std::int16_t player = 0; player <= 12; ++player) {
        const auto entries = vk::ParseMissionFile(text, player);
        Require(entries.size() <= lines);
        for (const vk::ExtendedMissionEntry& entry : entries) {
            Require((entry.flags & ~(vk::kNeedsIntercept | vk::kNeedsTow)) == 0);
            Require(entry.text.find('\r') == std::string::npos);
            Require(entry.text.size() <= size);
        }
    }
    return 0;
}
