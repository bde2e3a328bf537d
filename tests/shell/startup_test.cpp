/*
 * Covers what happens around program start: the check for the picture folder, the arithmetic
 * behind the splash picture and window centring, the version text, and the clearing of files left
 * by ended runs. The tests are independent of one another; those that touch the disk use their own
 * temporary folder. The rounding cases sit on exact halves, where rounding to even differs from
 * ordinary rounding up.
 */
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "store/rule_tables.h"
#include "shell/game_slots.h"
#include "support/held_folder.h"
#include "support/leftover_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(StartUp, BitmapCheckNamesWhatIsMissing) {
    test::TempDir dir;
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files missing"));
    // A plain file called bmp does not count as the folder, so the message stays the same.
    test::WriteFile(dir / "bmp", "not a folder");
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files missing"));
    std::filesystem::remove(dir / "bmp");
    // The folder is found whatever its case. While it is empty, the message changes from "missing"
    // to "not installed".
    dir.makeDir("Bmp");
    EXPECT_EQ(BitmapCheck(dir.path()), std::optional<std::string>("BMP Files not installed"));
    EXPECT_EQ(DefaultPictureFolder(dir.path()), dir / "Bmp");
    test::WriteFile(dir / "Bmp" / "qrx14.bmp", "BM");
    EXPECT_EQ(BitmapCheck(dir.path()), std::nullopt);
}

TEST(StartUp, SplashNumbersRoundHalfToEvenOverTheWholeRange) {
    // The fraction is multiplied by 500 and then rounded, so both 0 and 500 can come up: 0.9999999
    // gives 499.99995 and ends at 500.
    EXPECT_EQ(SplashPlanetNumber(0.0), 0);
    EXPECT_EQ(SplashPlanetNumber(0.001), 0);    // 0.5 goes to 0
    EXPECT_EQ(SplashPlanetNumber(0.003), 2);    // 1.5 goes to 2
    EXPECT_EQ(SplashPlanetNumber(0.999), 500);  // 499.5 goes to 500
    EXPECT_EQ(SplashPlanetNumber(0.9999999), 500);
    EXPECT_EQ(SplashPictureName(0), "QRX" + std::to_string(PlanetPictureNo(0)) + ".bmp");
    EXPECT_EQ(SplashPictureName(500), "QRX" + std::to_string(PlanetPictureNo(500)) + ".bmp");
}

TEST(StartUp, CentringRoundsHalfToEven) {
    // Half the difference: (15360 - 7200) / 2 = 4080. If the second size is the larger one, the
    // result goes negative instead of stopping at 0.
    EXPECT_EQ(CentredPosition(15360, 7200), 4080);
    EXPECT_EQ(CentredPosition(101, 0), 50);   // 50.5
    EXPECT_EQ(CentredPosition(103, 0), 52);   // 51.5
    EXPECT_EQ(CentredPosition(100, 300), -100);
}

TEST(StartUp, VersionText) { EXPECT_EQ(VersionText(), "Version 3.6.63"); }

}  // namespace
}  // namespace vk

namespace vk {
namespace startup_lock_test {

// What ended runs left is cleared at the start in every folder but one that
// another run holds: that run is alive and at work there, and the start
// neither waits for it nor touches its folder.
TEST(StartUp, LeftoversAreClearedInEveryFolderButOneAnotherRunHolds) {
    const test::TempDir dir;
    const std::filesystem::path program = dir.path(), held = SlotWorkFolder(program, 1), free = SlotWorkFolder(program, 2);
    std::filesystem::create_directories(held);
    std::filesystem::create_directories(free);
    const test::PlantedLeftovers inHeld = test::PlantLeftovers(held, false), inFree = test::PlantLeftovers(free, false);
    const auto heldBefore = test::PlantedEntriesNow(held, inHeld);
    {
        // The folder counts as held until this object's scope closes, so the clearing must run
        // inside the braces. Its count then covers just the leftovers in the free folder.
        const test::FolderHeldElsewhere other(held);
        EXPECT_EQ(RemoveLeftoversOfEndedRuns(program), inFree.ended.size());
    }
    EXPECT_EQ(test::PlantedEntriesNow(free, inFree), inFree.staying);
    EXPECT_EQ(test::PlantedEntriesNow(held, inHeld), heldBefore) << "a folder another run held was touched";
}

}  // namespace startup_lock_test
}  // namespace vk
