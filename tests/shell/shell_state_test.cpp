/*
 * Pins down the program-wide shell record: field widths, starting values, the number under which a
 * screen's flag is stored, and how the helper functions read and write those numbers. The helpers
 * act on the single object that Shell() returns, so a test that writes to it assigns a fresh
 * ShellState at its end; otherwise the next test would start with leftover flags. The first two
 * tests look at local objects and need no such reset.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "shell/shell_state.h"

namespace vk {
namespace {

TEST(ShellState, DialogBlockHoldsSixteenBitNumbersAndTexts) {
    // The widths are checked while compiling, so a changed field type stops the build before a
    // test can run.
    static_assert(std::is_same_v<decltype(DialogParamBlock::PickedId), std::int16_t>);
    static_assert(std::is_same_v<decltype(DialogParamBlock::DialogNumber), std::int16_t>);
    static_assert(std::is_same_v<decltype(DialogParamBlock::DialogNumber2), std::int16_t>);
    const DialogParamBlock block;
    EXPECT_EQ(block.PickedId, 0);
    EXPECT_EQ(block.DialogNumber, 0);
    EXPECT_EQ(block.DialogNumber2, 0);
    EXPECT_TRUE(block.DialogText.empty());
    EXPECT_TRUE(block.DialogDefault.empty());
}

TEST(ShellState, ScreenFlagsCoverIndexesZeroToTwentySixAndStartClosed) {
    const ShellState state;
    ASSERT_EQ(state.ScreenOpenFlags.size(), 27u);
    for (std::int16_t flag : state.ScreenOpenFlags) EXPECT_EQ(flag, 0);
    EXPECT_EQ(state.WindowActivatedFlag, 0);
    EXPECT_EQ(state.ChartRedrawPending, 0);
}

TEST(ShellState, OneInstanceForTheProgram) {
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    SetOpen(Screen::Palette, ScreenState::Hidden);
    EXPECT_EQ(&Shell(), &Shell());
    EXPECT_EQ(Shell().Dialog.PickedId, -999);
    EXPECT_EQ(OpenState(Screen::Palette), ScreenState::Hidden);
    // Reads the raw array to show what SetOpen stored: Palette has entry 26, the last of the 27,
    // and Hidden is kept as -1.
    EXPECT_EQ(Shell().ScreenOpenFlags[26], -1);
    Shell() = ShellState{};
}

// Every window keeps the entry and the values the program's other windows
// read: 1 open, 0 not loaded, -1 hidden; "open" is only 1.
TEST(ShellState, ScreensKeepTheirEntriesAndValues) {
    const std::pair<Screen, int> entries[] = {
        {Screen::Planet, 1},         {Screen::Structures, 2},      {Screen::PlanetNote, 3},     {Screen::PlanetTransfer, 4},
        {Screen::Ship, 5},           {Screen::Starbase, 6},        {Screen::Chart, 7},          {Screen::VisualScan, 8},
        {Screen::Survey, 9},         {Screen::Waypoint, 10},       {Screen::Task, 11},          {Screen::MineralDetect, 12},
        {Screen::ShipNote, 13},      {Screen::BuildOrder, 14},     {Screen::Finder, 15},        {Screen::MessageReader, 16},
        {Screen::MessageEditor, 17}, {Screen::CombatPlayer, 18},   {Screen::CombatSimulator, 20}, {Screen::Fleet, 24},
        {Screen::MapOptions, 25},    {Screen::Palette, 26},
    };
    for (const auto& [screen, entry] : entries) {
        SCOPED_TRACE(entry);
        // Starting each row from zeros means a value found at entry can only come from this row's
        // calls. A screen mapped to a wrong index would leave 0 here and fail.
        Shell() = ShellState{};
        MarkOpen(screen);
        EXPECT_EQ(Shell().ScreenOpenFlags[static_cast<std::size_t>(entry)], 1);
        EXPECT_TRUE(IsOpen(screen));
        EXPECT_TRUE(IsScreenLoaded(screen));
        MarkHidden(screen);
        EXPECT_EQ(Shell().ScreenOpenFlags[static_cast<std::size_t>(entry)], -1);
        EXPECT_FALSE(IsOpen(screen)) << "a hidden window is not open";
        EXPECT_TRUE(IsScreenLoaded(screen));
        MarkUnloaded(screen);
        EXPECT_EQ(Shell().ScreenOpenFlags[static_cast<std::size_t>(entry)], 0);
        EXPECT_FALSE(IsScreenLoaded(screen));
    }
    Shell() = ShellState{};
    Shell().ScreenOpenFlags[5] = 2;  // any value but 1 reads as not open
    EXPECT_FALSE(IsOpen(Screen::Ship));
    Shell() = ShellState{};
}

TEST(ShellState, ChartRedrawIsAskedOnlyWhileTheChartIsOpen) {
    Shell() = ShellState{};
    // A request made while entry 7 is 0 or -1 leaves the pending flag at 0; the same call sets it
    // to 1 once the entry is 1.
    RequestChartRedraw();
    EXPECT_EQ(Shell().ChartRedrawPending, 0);
    MarkHidden(Screen::Chart);
    RequestChartRedraw();
    EXPECT_EQ(Shell().ChartRedrawPending, 0);
    MarkOpen(Screen::Chart);
    RequestChartRedraw();
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    Shell() = ShellState{};
}

}  // namespace
}  // namespace vk
