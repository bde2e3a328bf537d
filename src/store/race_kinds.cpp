// The race kinds of the players (FRIDAY.DAT).
#include "store/race_kinds.h"

#include "store/bytes.h"
#include "store/files.h"

namespace vk {

// Players 1 to 11 each get the kind of their own number; the other entries stay 0.
RaceKindTable DefaultRaceKinds() {
    RaceKindTable kinds{};
    for (std::int16_t i = 1; i <= 11; ++i) kinds[static_cast<std::size_t>(i)] = i;
    return kinds;
}

RaceKindTable ReadRaceKinds(const std::filesystem::path& gameFolder) {
    RaceKindTable kinds = DefaultRaceKinds();
    if (!FileExistsNoCase(gameFolder, kRaceKindFileName)) return kinds;
    const auto data = ReadWholeFile(ResolveFile(gameFolder, kRaceKindFileName));
    if (!data) return kinds;
    // Player p takes two bytes from 1-based position 2p - 1. The size test stops at an incomplete
    // entry: 7 bytes fill players 1 to 3, and the rest keep their defaults.
    for (std::size_t player = 1; player <= 11 && 2 * player <= data->size(); ++player) {
        kinds[player] = GetInt16(*data, 2 * player - 1);
    }
    return kinds;
}

RaceKindTable& CurrentRaceKinds() {
    static RaceKindTable kinds = DefaultRaceKinds();
    return kinds;
}

std::int16_t RaceKindIn(const RaceKindTable& kinds, std::int16_t player) {
    // A player outside the table yields 0 instead of an out-of-bounds read.
    if (player < 0 || player >= static_cast<std::int16_t>(kinds.size())) return 0;
    return kinds[static_cast<std::size_t>(player)];
}

}  // namespace vk
