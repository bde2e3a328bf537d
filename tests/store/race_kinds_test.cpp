// The race kinds of the players: each its own number without FRIDAY.DAT;
// read from the file for as many players as it holds, player 1 first.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "store/bytes.h"
#include "store/race_kinds.h"
#include "support/temp_dir.h"

namespace vk {
namespace race_kinds_test {

// A kind that differs from the player's own number for every player.
std::int16_t KindInFile(int player) { return static_cast<std::int16_t>(player % 11 + 1); }

// FRIDAY.DAT of `size` bytes, the players' kinds as far as it reaches.
Bytes RaceKindFile(std::size_t size) {
    Bytes data(size, 0);
    for (std::size_t player = 1; 2 * player <= size; ++player)
        PutInt16(data, 2 * player - 1, player <= 11 ? KindInFile(static_cast<int>(player)) : std::int16_t{77});
    return data;
}

TEST(RaceKinds, EachPlayerItsOwnKindWithoutAFile) {
    test::TempDir dir;
    const RaceKindTable kinds = ReadRaceKinds(dir.path());
    EXPECT_EQ(kinds, DefaultRaceKinds());
    for (int p = 1; p <= 11; ++p) EXPECT_EQ(kinds[p], p);
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(kinds[12], 0);
}

TEST(RaceKinds, ReadFromTheGameFolder) {
    test::TempDir dir;
    Bytes data(22, 0);
    const std::int16_t file[] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int p = 1; p <= 11; ++p) PutInt16(data, 2 * p - 1, file[p - 1]);
    test::WriteFile(dir / "friday.dat", data);
    RaceKindTable kinds = ReadRaceKinds(dir.path());
    EXPECT_EQ(kinds[1], 3);
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(kinds[3], 2);
    EXPECT_EQ(kinds[11], 11);

    data.resize(4);  // a short file: the players it lacks keep their own kind
    test::WriteFile(dir / "friday.dat", data);
    kinds = ReadRaceKinds(dir.path());
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(kinds[3], 3);
}

// Every player, the first and the eleventh included, takes the kind the file
// gives it, as far as the file holds whole values; the players beyond keep
// their own number, and the slots 0 and 12 stay 0 whatever follows.
TEST(RaceKinds, EveryPlayerTheFileReachesTakesItsKind) {
    struct Case {
        std::size_t size;
        int playersRead;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {20, 10}, {21, 10}, {22, 11}, {24, 11}, {40, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        test::TempDir dir;
        test::WriteFile(dir / "FRIDAY.DAT", RaceKindFile(c.size));
        const RaceKindTable kinds = ReadRaceKinds(dir.path());
        for (int p = 1; p <= 11; ++p) {
            const std::int16_t expected = p <= c.playersRead ? KindInFile(p) : static_cast<std::int16_t>(p);
            EXPECT_EQ(kinds[static_cast<std::size_t>(p)], expected) << "player " << p;
        }
        EXPECT_EQ(kinds[0], 0);
        EXPECT_EQ(kinds[12], 0);
    }
}

TEST(RaceKinds, AKindLookedUpOutsideTheTableIsNone) {
    RaceKindTable kinds{};
    for (std::size_t p = 0; p < kinds.size(); ++p) kinds[p] = static_cast<std::int16_t>(20 + p);
    const std::pair<std::int16_t, std::int16_t> cases[] = {{-1, 0}, {0, 20}, {1, 21}, {11, 31}, {12, 32}, {13, 0}};
    for (const auto& [player, kind] : cases) EXPECT_EQ(RaceKindIn(kinds, player), kind) << "player " << player;
}

}  // namespace race_kinds_test
}  // namespace vk
