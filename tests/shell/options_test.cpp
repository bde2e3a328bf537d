#include <gtest/gtest.h>

#include <vector>

#include "shell/options.h"
#include "store/bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// The palette as laid out: box c at 8 + 16c pixels, 19 pixels high.
std::vector<PaletteBox> Palette() {
    std::vector<PaletteBox> boxes;
    for (int c = 0; c < 16; ++c) boxes.push_back({8 + 16 * c, 19});
    return boxes;
}

TEST(PalettePick, PicksByPosition) {
    const auto boxes = Palette();
    struct Case {
        int x, y;
        std::optional<int> picked;
    };
    const Case cases[] = {
        {100, 20, 0},               // inside box 0
        {100, 30, 1},               // inside box 1 only
        {100, 8 + 16 * 5 + 2, 5},   // 2 pixels below the top of box 5: overlap with box 4, picks 5
        {100, 8 + 16 * 5 + 5, 5},
        {100, 8 + 16 * 4 + 4, 4},
        {100, 8, 0},                // on the top edge of box 0: no box holds it
        {100, 2, 0},                // above the first box
        {100, 400, 0},              // below the last box
        {100, 8 + 16 * 15 + 18, 15},
        {100, 8 + 16 * 15 + 19, 0}, // on the bottom edge of box 15
        {5, 30, std::nullopt},      // exactly on the left limit
        {259, 30, std::nullopt},    // exactly on the right limit
        {6, 30, 1},
        {258, 30, 1},
        {300, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaletteColourAt(c.x, c.y, boxes), c.picked) << c.x << "," << c.y;
    }
}

TEST(RaceNamesFile, WritesItsWordAndKeepsTheRest) {
    test::TempDir dir;
    ASSERT_TRUE(WriteRaceNamesSwitch(dir.path(), 0));
    EXPECT_EQ(test::ReadFile(dir / "RN.DAT"), (Bytes{0, 0}));
    ASSERT_TRUE(WriteRaceNamesSwitch(dir.path(), -1));
    EXPECT_EQ(test::ReadFile(dir / "RN.DAT"), (Bytes{0xFF, 0xFF}));
    test::WriteFile(dir / "rn.dat", Bytes{1, 2, 3, 4});
    std::filesystem::remove(dir / "RN.DAT");
    ASSERT_TRUE(WriteRaceNamesSwitch(dir.path(), 0));
    EXPECT_EQ(test::ReadFile(dir / "rn.dat"), (Bytes{0, 0, 3, 4}));
}

}  // namespace
}  // namespace vk
