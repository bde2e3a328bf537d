/*
 * Checks how a race's preference file of 692 bytes and colour file of 2154 bytes are read,
 * repaired and written. Tests build raw bytes with FileWith or FirstLoadColorBytes and compare the
 * fields read from them, or go through a temporary folder and the load and save calls. Reading
 * preferences has two stages: ReadPreferenceBytes takes values as stored, and CheckPreferences
 * then repairs those out of range. Saving depends on a raceLoaded flag that the caller holds at 1
 * and a successful save clears, so leaving a race writes once. The last tests use the global
 * session and put its race back to 0 when done.
 */
#include <gtest/gtest.h>

#include "store/files.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadFile;
using test::TempDir;

// A 1920 x 1080 pixel screen at 15 twips to the pixel, which is 28800 x 16200 twips.
constexpr ScreenTwips kScreen{1920 * 15, 1080 * 15};

// A stored value at a position of a file: width 2 or 4 bytes.
struct StoredValue {
    // Counted from 1: position 1 is the byte at index 0.
    std::size_t pos;
    int width;
    std::int32_t value;
};

Bytes FileWith(std::size_t size, std::initializer_list<StoredValue> values) {
    // Places not listed stay zero, so a test names just the values it cares about.
    Bytes b(size, 0);
    for (const StoredValue& v : values) {
        if (v.width == 2) PutInt16(b, v.pos, v.value);
        else PutInt32(b, v.pos, v.value);
    }
    return b;
}

// The preferences a first load without a file gives, as stored bytes.
Bytes FirstLoadPreferenceBytes() {
    // The six values from 383 to 393 are the window scales, 465 and 469 the chart centre, and 479
    // the marker 13 that makes the map adjustments valid. The window slots are absent because
    // their defaults are all zero.
    return FileWith(692, {{1, 2, -1}, {3, 2, -1}, {373, 2, 1}, {381, 2, 1}, {383, 2, 100}, {385, 2, 100},
                          {387, 2, 100}, {389, 2, 100}, {391, 2, 100}, {393, 2, 100}, {459, 2, -1},
                          {461, 2, -1}, {463, 2, -1}, {465, 4, 2000}, {469, 4, 2000}, {479, 4, 13},
                          {491, 2, 1}});
}

Bytes FirstLoadColorBytes(int race) {
    // Layout by index: 500 planet colours, 16 names of 40 bytes (500 to 1139), 11 race colours
    // (1140 to 1150), 4 zero bytes, then 999 hull bytes from 1155. That adds up to 2154.
    Bytes b(2154, 0);
    for (int c = 0; c < 16; ++c) {
        const std::string name = "Color  " + std::to_string(c);
        PutText(b, 501 + 40 * c, 40, name);
    }
    // The player's own race gets colour 10 and the ten others 12.
    for (int r = 1; r <= 11; ++r) b[1140 + r - 1] = r == race ? 10 : 12;
    return b;
}

TEST(PreferenceFiles, FirstLoadGivesDefaultsAndLeavingWritesThem) {
    TempDir dir;
    Preferences prefs;
    RaceColors colors;
    LoadColors(colors, dir.path(), 3);
    LoadPreferences(prefs, dir.path(), 3, kScreen);

    // The two loads differ: a missing preference file is created with no bytes in it, while a
    // missing colour file is not created until the race is left.
    EXPECT_EQ(ReadFile(dir / "PREF3.DAT").size(), 0u);  // created empty by the load
    EXPECT_FALSE(FileExistsNoCase(dir.path(), "Color3.DAT"));
    EXPECT_EQ(prefs.SoundSwitch, -1);
    EXPECT_EQ(prefs.MidiSwitch, -1);
    EXPECT_EQ(prefs.ShipMapMinesOption, -1);
    EXPECT_EQ(prefs.RightClickCentreOption, -1);
    EXPECT_EQ(prefs.TranslateLettersOption, -1);
    EXPECT_EQ(prefs.TransportSafetyOption, 1);
    EXPECT_EQ(prefs.GraphicsServerSpeed, 1);
    EXPECT_EQ(prefs.ChartCentreX, 2000);
    EXPECT_EQ(prefs.WindowScalePercents[2], 100);
    EXPECT_EQ(prefs.WindowPlacement[kSlotShip], WindowSlot{});
    EXPECT_EQ(colors.RaceColorTable[3], 10);
    EXPECT_EQ(colors.RaceColorTable[4], 12);
    EXPECT_EQ(colors.PlanetColors[77], 0);
    EXPECT_EQ(colors.ColorNameTable[15], PadText("Color  15", 40));

    // Passed by reference: the save goes ahead while this is 1 and sets it to 0 when it has
    // written.
    std::int16_t raceLoaded = 1;
    ASSERT_TRUE(SavePreferenceFiles(prefs, colors, dir.path(), 3, raceLoaded));
    EXPECT_EQ(raceLoaded, 0);
    EXPECT_EQ(ReadFile(dir / "PREF3.DAT"), FirstLoadPreferenceBytes());
    EXPECT_EQ(ReadFile(dir / "Color3.DAT"), FirstLoadColorBytes(3));
}

TEST(PreferenceFiles, EveryFieldAtItsPlace) {
    // The fields get different numbers, so two fields swapped in the packed bytes would show. The
    // chart centre and map adjustments are beyond 16 bits, which shows that they are stored in
    // four bytes.
    Preferences p;
    p.SoundSwitch = 1;
    p.MidiSwitch = 2;
    for (int s = 0; s < kWindowSlotCount; ++s) {
        p.WindowPlacement[s] = {100 * s + 1, 100 * s + 2, 100 * s + 3, 100 * s + 4, static_cast<std::int16_t>(s)};
    }
    p.GraphicsServerSpeed = 3;
    p.ToolBarOrientation = 4;
    p.ToolBarOnTopOption = 5;
    p.ChartPanelSwitches = 6;
    p.ReservedWord = 7;
    // Index 0 belongs to no window and is not stored; the six others go to positions 383 to 393.
    p.WindowScalePercents = {0, 8, 9, 10, 11, 12, 13};
    p.DarkWindowsOption = 14;
    p.FleetShipNames = 15;
    p.FleetHullNames = 16;
    p.FleetLargeText = 17;
    p.FleetWindowState = 18;
    p.NoBitmapsOption = 19;
    p.LastPlanetShown = 20;
    p.LastShipShown = 21;
    p.FillMinefieldsOption = 22;
    p.ShipMapMinesOption = 23;
    p.RightClickCentreOption = 24;
    p.TranslateLettersOption = 25;
    p.ChartCentreX = 100026;
    p.ChartCentreY = 100027;
    p.PopupHelpOption = 28;
    p.ChartPanelNormalSize = 29;
    p.AutoExitOption = 30;
    p.MapSizeAdjustX = 100031;
    p.MapSizeAdjustY = -100032;
    p.TransportSafetyOption = 33;

    const Bytes b = PackPreferences(p);
    ASSERT_EQ(b.size(), 692u);
    for (int s = 1; s <= 23; ++s) {
        // Slot 23 starts at 5 + 22 * 16 = 357 and ends at 372, just before the speed at 373. The
        // states are kept apart from the places, two bytes each from 405, and end at 450.
        const std::size_t base = 5 + (s - 1) * 16;
        EXPECT_EQ(GetInt32(b, base), 100 * s + 1);
        EXPECT_EQ(GetInt32(b, base + 4), 100 * s + 2);
        EXPECT_EQ(GetInt32(b, base + 8), 100 * s + 3);
        EXPECT_EQ(GetInt32(b, base + 12), 100 * s + 4);
        EXPECT_EQ(GetInt16(b, 405 + (s - 1) * 2), s);
    }
    // Two entries are not the plain field value: 451 holds 666 because NoBitmapsOption is not
    // zero, and 479 holds the marker 13, which has no field of its own.
    const StoredValue expected[] = {
        {1, 2, 1},        {3, 2, 2},        {373, 2, 3},      {375, 2, 4},      {377, 2, 5},
        {379, 2, 6},      {381, 2, 7},      {383, 2, 8},      {393, 2, 13},     {395, 2, 14},
        {397, 2, 15},     {399, 2, 16},     {401, 2, 17},     {403, 2, 18},     {451, 2, 666},
        {453, 2, 20},     {455, 2, 21},     {457, 2, 22},     {459, 2, 23},     {461, 2, 24},
        {463, 2, 25},     {465, 4, 100026}, {469, 4, 100027}, {473, 2, 28},     {475, 2, 29},
        {477, 2, 30},     {479, 4, 13},     {483, 4, 100031}, {487, 4, -100032}, {491, 2, 33},
    };
    for (const StoredValue& v : expected) {
        EXPECT_EQ(v.width == 2 ? GetInt16(b, v.pos) : GetInt32(b, v.pos), v.value) << "position " << v.pos;
    }
    EXPECT_EQ(Bytes(b.begin() + 492, b.end()), Bytes(200, 0));

    // Read back (before the checks) every field is the same, slot 0 aside.
    Preferences back;
    // No checks run here, so 666 comes back as it was stored. Turning it into -1 is left to
    // CheckPreferences.
    ReadPreferenceBytes(back, b);
    Preferences expectedBack = p;
    expectedBack.WindowPlacement[0] = {};
    expectedBack.WindowScalePercents[0] = 0;
    expectedBack.NoBitmapsOption = 666;
    EXPECT_EQ(back, expectedBack);
}

TEST(PreferenceFiles, TenBytesAreEmptyElevenAreRead) {
    Preferences p;
    p.SoundSwitch = 0;
    p.FillMinefieldsOption = 5;
    p.WindowPlacement[1].Top = 77;
    // Ten bytes count as an empty file, so the stored 0 for the sound is ignored and its default
    // of -1 is used, while the fill option keeps the value it had in memory.
    ReadPreferenceBytes(p, FileWith(10, {{1, 2, 0}}));
    EXPECT_EQ(p.SoundSwitch, -1);  // default
    EXPECT_EQ(p.FillMinefieldsOption, 5);

    Preferences q;
    q.MidiSwitch = 9;
    q.WindowPlacement[1].Top = 77;
    q.TransportSafetyOption = 4;
    // One byte more and the file is read in full: values it holds are taken and those past its end
    // become 0, replacing the 4 and 77 set above.
    ReadPreferenceBytes(q, FileWith(11, {{1, 2, 0}, {3, 2, 3}, {5, 4, 1234}}));
    EXPECT_EQ(q.SoundSwitch, 0);
    EXPECT_EQ(q.MidiSwitch, 3);
    EXPECT_EQ(q.WindowPlacement[1].Left, 1234);
    EXPECT_EQ(q.WindowPlacement[1].Top, 0);  // past the end: 0
    EXPECT_EQ(q.TransportSafetyOption, 0);
}

TEST(PreferenceFiles, ShortFileReadsZeroPastItsEnd) {
    // Every value of the race loaded before, then a file of 300 bytes.
    Preferences p;
    // Empty bytes give the defaults first; the lines below then set values that a short file must
    // not let through.
    ReadPreferenceBytes(p, Bytes{});
    p.DarkWindowsOption = -1;
    p.LastShipShown = 42;
    p.ChartCentreX = p.ChartCentreY = 1500;
    p.WindowScalePercents[2] = 150;
    p.WindowPlacement[23] = WindowSlot{100, 200, 3000, 4000, 2};
    p.MapSizeAdjustX = 5;
    p.AutoExitOption = -1;
    ReadPreferenceBytes(p, FileWith(300, {{1, 2, 0}, {5, 4, 600}, {293, 4, 700}}));
    EXPECT_EQ(p.WindowPlacement[1].Left, 600);
    EXPECT_EQ(p.WindowPlacement[19].Left, 700);  // slot 19 begins at 293
    CheckPreferences(p);
    // Starts from a fresh object and sets just what the file or the repairs give. Values of the
    // earlier race, such as ship 42 or the scale of 150, would make the comparison fail.
    Preferences expected;
    expected.SoundSwitch = 0;
    expected.WindowPlacement[1].Left = 600;
    expected.WindowPlacement[19].Left = 700;
    // The checks of the load then repair the zeros.
    expected.ChartCentreX = expected.ChartCentreY = 2000;
    expected.GraphicsServerSpeed = 1;
    expected.ReservedWord = 1;
    for (int i = 1; i <= 6; ++i) expected.WindowScalePercents[i] = 100;
    EXPECT_EQ(p, expected);
}

TEST(PreferenceFiles, EmptyFileKeepsTheOptionsOfTheRaceBefore) {
    Preferences p;
    p.SoundSwitch = 0;
    p.DarkWindowsOption = -1;
    p.LastShipShown = 42;
    p.ChartCentreX = 1500;
    // Unlike a short file, an empty one does not zero the fields. The sound switch returns to -1,
    // but the last ship 42 and the chart centre 1500 stay, since the checks find them in range.
    ReadPreferenceBytes(p, Bytes{});
    CheckPreferences(p);
    EXPECT_EQ(p.SoundSwitch, -1);
    EXPECT_EQ(p.DarkWindowsOption, -1);
    EXPECT_EQ(p.LastShipShown, 42);
    EXPECT_EQ(p.ChartCentreX, 1500);
}

struct DamagedCase {
    const char* field;
    StoredValue stored;
    // Fields come in two widths, which need two kinds of member pointer. Each row sets one of them
    // and leaves the other null.
    std::int32_t Preferences::*wide;
    std::int16_t Preferences::*narrow;
    std::int32_t expected;
};

TEST(PreferenceFiles, DamagedValuesAreRepaired) {
    using P = Preferences;
    // Rows sit on both sides of the limits. Speed must be 1 to 1000 or becomes 1; a chart centre
    // must be 500 to 4500 or becomes 2000; the reserved word is moved to the nearer end of 1 to 6.
    // For the bitmap option, 666 is the one stored form shown here that means on.
    const DamagedCase cases[] = {
        {"speed 0", {373, 2, 0}, nullptr, &P::GraphicsServerSpeed, 1},
        {"speed 1001", {373, 2, 1001}, nullptr, &P::GraphicsServerSpeed, 1},
        {"speed 1000", {373, 2, 1000}, nullptr, &P::GraphicsServerSpeed, 1000},
        {"tool bar 2", {375, 2, 2}, nullptr, &P::ToolBarOrientation, 1},
        {"tool bar -1", {375, 2, -1}, nullptr, &P::ToolBarOrientation, 0},
        {"reserved 9", {381, 2, 9}, nullptr, &P::ReservedWord, 6},
        {"reserved 0", {381, 2, 0}, nullptr, &P::ReservedWord, 1},
        {"reserved 4", {381, 2, 4}, nullptr, &P::ReservedWord, 4},
        {"fleet state 1", {403, 2, 1}, nullptr, &P::FleetWindowState, 0},
        {"fleet state 2", {403, 2, 2}, nullptr, &P::FleetWindowState, 2},
        {"no bitmaps 666", {451, 2, 666}, nullptr, &P::NoBitmapsOption, -1},
        {"no bitmaps -1", {451, 2, -1}, nullptr, &P::NoBitmapsOption, 0},
        {"translate 5", {463, 2, 5}, nullptr, &P::TranslateLettersOption, -1},
        {"translate 0", {463, 2, 0}, nullptr, &P::TranslateLettersOption, 0},
        {"centre x 499", {465, 4, 499}, &P::ChartCentreX, nullptr, 2000},
        {"centre x 4500", {465, 4, 4500}, &P::ChartCentreX, nullptr, 4500},
        {"centre y 4501", {469, 4, 4501}, &P::ChartCentreY, nullptr, 2000},
        {"normal size 3", {475, 2, 3}, nullptr, &P::ChartPanelNormalSize, 1},
        {"normal size 0", {475, 2, 0}, nullptr, &P::ChartPanelNormalSize, 0},
        {"popup help stays", {473, 2, 13}, nullptr, &P::PopupHelpOption, 13},
    };
    for (const DamagedCase& c : cases) {
        Preferences p;
        // The marker is written first in each file, so the row under test is the one thing out of
        // place.
        const Bytes file = FileWith(692, {{479, 4, 13}, c.stored});
        ReadPreferenceBytes(p, file);
        CheckPreferences(p);
        EXPECT_EQ(c.wide ? p.*c.wide : p.*c.narrow, c.expected) << c.field;
    }
}

TEST(PreferenceFiles, ScalesAndWindowStatesAreRepaired) {
    Preferences p;
    // Scales from 60 to 200 are kept, and 59, 201 and -5 become 100. The states at 405, 413 and
    // 445 belong to slots 1, 5 and 21: 1 and 7 return to normal, and 2 stays maximised.
    ReadPreferenceBytes(p, FileWith(692, {{383, 2, 59}, {385, 2, 60}, {387, 2, 200}, {389, 2, 201},
                                           {391, 2, -5}, {393, 2, 150}, {405, 2, 1}, {405 + 4 * 2, 2, 2},
                                           {405 + 20 * 2, 2, 7}}));
    CheckPreferences(p);
    EXPECT_EQ(p.WindowScalePercents, (std::array<std::int16_t, 7>{0, 100, 60, 200, 100, 100, 150}));
    EXPECT_EQ(p.WindowPlacement[kSlotPlanet].State, kWindowNormal);  // minimised comes back normal
    EXPECT_EQ(p.WindowPlacement[kSlotShip].State, kWindowMaximised);
    EXPECT_EQ(p.WindowPlacement[kSlotRace].State, kWindowNormal);
}

TEST(PreferenceFiles, MarkerOtherThan13ClearsMapAdjustOnly) {
    Preferences p;
    // With 12 at position 479 the two adjustments are dropped during the read itself, without
    // CheckPreferences. The neighbours at 491 and 453 are still taken from the file.
    ReadPreferenceBytes(p, FileWith(692, {{479, 4, 12}, {483, 4, 30}, {487, 4, -40}, {491, 2, 0}, {453, 2, 17}}));
    EXPECT_EQ(p.MapSizeAdjustX, 0);
    EXPECT_EQ(p.MapSizeAdjustY, 0);
    EXPECT_EQ(p.TransportSafetyOption, 0);
    EXPECT_EQ(p.LastPlanetShown, 17);

    ReadPreferenceBytes(p, FileWith(692, {{479, 4, 13}, {483, 4, 30}, {487, 4, -40}}));
    EXPECT_EQ(p.MapSizeAdjustX, 30);
    EXPECT_EQ(p.MapSizeAdjustY, -40);
}

TEST(WindowGeometry, SlotsOutsideTheScreenOrOfOddSizeAreReset) {
    const std::int32_t maxLeft = 10000, maxTop = 8000;
    struct Case {
        WindowSlot stored;
        WindowSlot expected;
    };
    // A place beyond either limit resets both Left and Top, while a negative one is raised to 0 on
    // its own axis. A width or height outside 10 to 2,000,000 clears both sizes but keeps the
    // place. Values equal to a limit are kept.
    const Case cases[] = {
        {{500, 600, 4000, 3000, 0}, {500, 600, 4000, 3000, 0}},
        {{10001, 600, 4000, 3000, 0}, {0, 0, 4000, 3000, 0}},  // Left too far: Top goes too
        {{500, 8001, 4000, 3000, 0}, {0, 0, 4000, 3000, 0}},
        {{10000, 8000, 4000, 3000, 0}, {10000, 8000, 4000, 3000, 0}},
        {{-20, 600, 4000, 3000, 0}, {0, 600, 4000, 3000, 0}},
        {{500, -1, 4000, 3000, 0}, {500, 0, 4000, 3000, 0}},
        {{500, 600, 9, 3000, 0}, {500, 600, 0, 0, 0}},
        {{500, 600, 2000001, 3000, 0}, {500, 600, 0, 0, 0}},
        {{500, 600, 4000, 9, 0}, {500, 600, 0, 0, 0}},
        {{500, 600, 10, 2000000, 2}, {500, 600, 10, 2000000, 2}},
    };
    for (const Case& c : cases) {
        WindowPlacementTable slots{};
        slots[7] = c.stored;
        slots[0] = {-5, -5, 1, 1, 1};  // slot 0 is no window's and is left alone
        CheckWindowGeometry(slots, maxLeft, maxTop);
        EXPECT_EQ(slots[7], c.expected) << c.stored.Left << "," << c.stored.Top << " " << c.stored.Width << "x"
                                        << c.stored.Height;
        EXPECT_EQ(slots[0], (WindowSlot{-5, -5, 1, 1, 1}));
    }
}

// A stored place and size fitted to the screen's room (here 1,500 twips of
// panel at the top of a 1920 x 1200 pixel screen): what is larger than the
// room takes the room, a place off it moves just onto it, what fits stays.
TEST(WindowGeometry, FitToTheScreensRoom) {
    // Left, top, width and height: the room runs from 1500 down to 18000 twips, which is 1200
    // pixels of 15.
    const ScreenArea area{0, 1500, 28800, 16500};
    struct Case {
        WindowSlot stored;
        WindowSlot fitted;
    };
    // The size is cut first and the place moved afterwards. For a width of 6000 the furthest left
    // is 28800 - 6000 = 22800, and for a height of 4500 the furthest top is 18000 - 4500 = 13500.
    const Case cases[] = {
        {{1500, 3000, 12000, 9000, 0}, {1500, 3000, 12000, 9000, 0}},              // fits as stored
        {{0, 1500, 28800, 16500, 0}, {0, 1500, 28800, 16500, 0}},                  // the whole room
        {{0, 0, 2000000, 9000, 0}, {0, 1500, 28800, 9000, 0}},                     // far too wide
        {{600, 2000, 9000, 2000000, 0}, {600, 1500, 9000, 16500, 0}},              // far too high
        {{300, 300, 2000000, 2000000, 2}, {0, 1500, 28800, 16500, 2}},             // both; the state kept
        {{-4500, -600, 6000, 4500, 0}, {0, 1500, 6000, 4500, 0}},                  // a negative place
        {{27000, 15000, 6000, 4500, 0}, {22800, 13500, 6000, 4500, 0}},            // beyond the right and bottom
        {{40000, 30000, 6000, 4500, 0}, {22800, 13500, 6000, 4500, 0}},            // beyond the screen
        {{25000, 3000, 9000, 4500, 0}, {19800, 3000, 9000, 4500, 0}},              // reaching over the right edge
        {{4500, 4500, 0, 0, 0}, {4500, 4500, 0, 0, 0}},                            // never sized
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitToArea(c.stored, area), c.fitted) << c.stored.Left << "," << c.stored.Top << " "
                                                        << c.stored.Width << "x" << c.stored.Height;
    }
    const WindowSlot odd{-4500, 99999, 2000000, 2000000, 0};
    EXPECT_EQ(FitToArea(odd, ScreenArea{}), odd) << "no screen: nothing to fit to";
}

TEST(WindowGeometry, LoadChecksAgainstTheScreen) {
    TempDir dir;
    // These are the place and size of slot 5. Its Left of 28301 is on the screen but less than 500
    // twips from the right edge, which the load treats as too far, so Left and Top both go to 0.
    // The lower-case file name must be found too.
    test::WriteFile(dir / "pref2.dat", FileWith(692, {{5 + 4 * 16, 4, 1920 * 15 - 499}, {5 + 4 * 16 + 4, 4, 100},
                                                      {5 + 4 * 16 + 8, 4, 5000}, {5 + 4 * 16 + 12, 4, 4000}}));
    Preferences p;
    LoadPreferences(p, dir.path(), 2, kScreen);
    EXPECT_EQ(p.WindowPlacement[kSlotShip], (WindowSlot{0, 0, 5000, 4000, 0}));
}

TEST(ColorFiles, StoredColoursAreRepaired) {
    // A good file for race 5, then damaged by index, counted from 0: planet n is at n - 1, race n
    // at 1139 + n and ship n at 1154 + n.
    Bytes file = FirstLoadColorBytes(5);
    file[0] = 200;          // planet 1
    file[499] = 7;          // planet 500
    file[1140] = 16;        // race 1
    file[1150] = 15;        // race 11
    file[1155] = 99;        // hull memory of ship 1
    file[2153] = 104;       // ship 999
    PutText(file, 501 + 40 * 3, 40, "Teal");
    const RaceColors colors = ReadColorBytes(file, 5);
    EXPECT_EQ(colors.PlanetColors[1], 15);
    EXPECT_EQ(colors.PlanetColors[500], 7);
    // The repairs differ: a planet colour above 15 is cut to 15, but a race colour above 15 falls
    // back to 12, the default for another race. Hull bytes are taken as stored.
    EXPECT_EQ(colors.RaceColorTable[1], 12);
    EXPECT_EQ(colors.RaceColorTable[5], 10);
    EXPECT_EQ(colors.RaceColorTable[11], 15);
    EXPECT_EQ(colors.ShipHullMemory[1], 99);
    EXPECT_EQ(colors.ShipHullMemory[999], 104);
    EXPECT_EQ(colors.ColorNameTable[3], PadText("Teal", 40));
}

TEST(ColorFiles, ShortFileReadsZerosPastItsEnd) {
    // 600 bytes reach past the planet colours and into the third colour name.
    Bytes file(600, 3);
    const RaceColors colors = ReadColorBytes(file, 1);
    EXPECT_EQ(colors.PlanetColors[500], 3);
    // Race colours missing from a short file read as 0, not as the 10 or 12 that a missing file
    // would give.
    EXPECT_EQ(colors.RaceColorTable[1], 0);
    EXPECT_EQ(colors.ShipHullMemory[1], 0);
    EXPECT_EQ(colors.ColorNameTable[0].size(), 40u);
}

TEST(ColorFiles, WriterClampsPlanetColoursInMemoryToo) {
    RaceColors colors = ReadColorBytes(std::nullopt, 2);
    colors.PlanetColors[9] = 40;
    colors.PlanetColors[10] = -3;
    colors.ColorNameTable[1] = "a name much longer than the forty characters of a field";
    // PackColors changes its argument: 40 becomes 15 and -3 becomes 0 in the table as well as in
    // the bytes, so the screen and the file agree afterwards.
    const Bytes b = PackColors(colors);
    ASSERT_EQ(b.size(), 2154u);
    EXPECT_EQ(b[8], 15);
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(colors.PlanetColors[9], 15);
    EXPECT_EQ(colors.PlanetColors[10], 0);
    EXPECT_EQ(GetText(b, 541, 40), "a name much longer than the forty charac");
    EXPECT_EQ(GetText(b, 581, 40), PadText("Color  2", 40));
    // The four bytes between the race colours and the hull memory are written as zero.
    EXPECT_EQ(Bytes(b.begin() + 1151, b.begin() + 1155), Bytes(4, 0));
}

TEST(LeavingARace, WritesOnceAndKeepsLongerOldFiles) {
    TempDir dir;
    // The old file is 108 bytes longer than the 692 written, and the filler 0xAB makes the
    // untouched tail easy to tell from new bytes.
    Bytes oldPrefs(800, 0xAB);
    test::WriteFile(dir / "PREF4.DAT", oldPrefs);
    Preferences prefs;
    LoadPreferences(prefs, dir.path(), 4, kScreen);
    // Default colours are needed here, since a table with all race colours at zero makes the save
    // refuse.
    RaceColors colors = ReadColorBytes(std::nullopt, 4);

    std::int16_t raceLoaded = 1;
    ASSERT_TRUE(SavePreferenceFiles(prefs, colors, dir.path(), 4, raceLoaded));
    const Bytes written = ReadFile(dir / "PREF4.DAT");
    ASSERT_EQ(written.size(), 800u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 692), PackPreferences(prefs));
    EXPECT_EQ(Bytes(written.begin() + 692, written.end()), Bytes(108, 0xAB));

    prefs.SoundSwitch = 0;
    // The first save left raceLoaded at 0, so the changed sound switch does not reach the file.
    EXPECT_FALSE(SavePreferenceFiles(prefs, colors, dir.path(), 4, raceLoaded));
    EXPECT_EQ(ReadFile(dir / "PREF4.DAT"), written);
}

TEST(LeavingARace, AllRaceColoursZeroWritesNothing) {
    TempDir dir;
    test::WriteFile(dir / "Color6.DAT", Bytes(2154, 0));
    const auto before = test::SnapshotFolder(dir.path());
    // The preferences are not loaded, because that would create an empty PREF6.DAT and spoil the
    // comparison of the folder.
    Preferences prefs;
    RaceColors colors;
    LoadColors(colors, dir.path(), 6);
    std::int16_t raceLoaded = 1;
    EXPECT_FALSE(SavePreferenceFiles(prefs, colors, dir.path(), 6, raceLoaded));
    // A refused save leaves the flag alone, so the race still counts as loaded.
    EXPECT_EQ(raceLoaded, 1);
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

TEST(LeavingARace, RoundTripThroughTheFiles) {
    TempDir dir;
    Preferences prefs;
    RaceColors colors;
    LoadColors(colors, dir.path(), 8);
    LoadPreferences(prefs, dir.path(), 8, kScreen);
    // The values are chosen to pass the load's checks unchanged. -1 is stored as 666 and turned
    // back into -1, the window fits on the screen, and the map adjustment returns because the save
    // writes the marker 13.
    prefs.NoBitmapsOption = -1;
    prefs.WindowPlacement[kSlotChart] = {1000, 2000, 9000, 7000, 2};
    prefs.ChartPanelSwitches = kChkGrid | kChkMine;
    prefs.MapSizeAdjustX = 12;
    colors.PlanetColors[250] = 9;
    colors.ShipHullMemory[600] = 61;
    colors.ColorNameTable[4] = PadText("Danger", 40);
    std::int16_t raceLoaded = 1;
    ASSERT_TRUE(SavePreferenceFiles(prefs, colors, dir.path(), 8, raceLoaded));

    Preferences again;
    RaceColors colorsAgain;
    LoadColors(colorsAgain, dir.path(), 8);
    LoadPreferences(again, dir.path(), 8, kScreen);
    EXPECT_EQ(again, prefs);
    EXPECT_EQ(colorsAgain, colors);
}

TEST(LeavingARace, ProgramWideSaveClosesFilesEvenWhenNothingIsWritten) {
    TempDir dir;
    CurrentSession().gameFolder = dir.path();
    CurrentSession().race = 9;
    CurrentPreferences() = Preferences{};
    CurrentRaceColors() = ReadColorBytes(std::nullopt, 9);
    // SavePrefsAndCloseFiles takes its folder, race and flag from global state, so all of it is
    // set here; without the flag the first call would write nothing.
    CurrentRaceTables().raceLoaded = 1;
    DataFileSlots& slots = CurrentRecords().slots;
    test::WriteFile(dir / "AUTO9.DAT", "");
    // Opens two slots on the same empty file, one from the indexed table and one that stands apart
    // from it, to show that both kinds are closed.
    auto reopen = [&] {
        ASSERT_TRUE(slots[DataSlot::Auto].open(dir / "AUTO9.DAT"));
        ASSERT_TRUE(slots.receivedPlanetFile.open(dir / "AUTO9.DAT"));
    };
    reopen();

    SavePrefsAndCloseFiles();
    EXPECT_FALSE(slots[DataSlot::Auto].isOpen());
    EXPECT_FALSE(slots.receivedPlanetFile.isOpen());
    EXPECT_EQ(CurrentRaceTables().raceLoaded, 0);
    EXPECT_EQ(ReadFile(dir / "PREF9.DAT").size(), 692u);
    EXPECT_EQ(ReadFile(dir / "Color9.DAT").size(), 2154u);

    // The flag is 0 by now, so the second call must leave these four bytes alone and still close
    // the files.
    test::WriteFile(dir / "PREF9.DAT", "keep");
    reopen();
    SavePrefsAndCloseFiles();
    EXPECT_FALSE(slots[DataSlot::Auto].isOpen());
    EXPECT_EQ(ReadFile(dir / "PREF9.DAT").size(), 4u);
    CurrentSession().race = 0;
}

TEST(RaceLoadSteps, FilesOfTheSessionsRaceAndTheWindowHooks) {
    TempDir dir;
    // Slot 16 starts at 5 + 15 * 16 = 245. Its Left of 20000 twips is the value that decides
    // between the two screens below.
    test::WriteFile(dir / "PREF10.DAT", FileWith(692, {{5 + 15 * 16, 4, 20000}, {5 + 15 * 16 + 4, 4, 700},
                                                       {5 + 15 * 16 + 8, 4, 3000}, {5 + 15 * 16 + 12, 4, 2000}}));
    CurrentSession().gameFolder = dir.path();
    CurrentSession().race = 10;
    CurrentPreferences() = Preferences{};

    // 1024 pixels are 15360 twips, less than the stored Left of 20000, so the place is reset and
    // the size kept.
    LoadPreferenceStep();  // no hooks: a 1024 x 768 screen, no windows
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotReadMess], (WindowSlot{0, 0, 3000, 2000, 0}));

    int applied = 0;
    // The first hook gives the screen size, 45000 x 30000 twips, on which the stored place fits.
    // The second gets the global preferences object itself, not a copy, once per load.
    auto previous = SetPreferenceWindowHooks({[] { return ScreenTwips{3000 * 15, 2000 * 15}; },
                                              [&](const Preferences& p) {
                                                  ++applied;
                                                  EXPECT_EQ(&p, &CurrentPreferences());
                                              }});
    CurrentPreferences() = Preferences{};
    LoadPreferenceStep();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotReadMess], (WindowSlot{20000, 700, 3000, 2000, 0}));
    // The second hook refers to the local variable applied, so the hooks must be put back before
    // this test ends.
    SetPreferenceWindowHooks(previous);

    LoadColorStep();
    // No colour file is in the folder, so race 10 gets the default for the player's own race,
    // which is also 10.
    EXPECT_EQ(CurrentRaceColors().RaceColorTable[10], 10);
    CurrentSession().race = 0;
}

}  // namespace
}  // namespace vk
