// The mission dialog's buttons, MISSION.INI, the number fields and their
// clamps; the friendly-code keys and code; the enemy picker's keys.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "ships/ship_dialogs.h"
#include "store/bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// The caption of button 9 depends on the race kind, and some missions need equipment: button 3 is
// enabled with 2 launchers and disabled with none, pillaging needs beams and building fighters
// needs bays. An unknown kind such as 12 leaves button 9 with an empty caption but enabled, while
// button 10 is hidden.
TEST(MissionButtons, CaptionsAndEnablingByShipAndRaceKind) {
    ShipRecord ship;
    ship.Hull = 15;
    struct Case {
        int button;
        std::int16_t player, kind;
        std::int16_t beams, bays, launchers, hull;
        const char* caption;
        bool enabled, visible;
    };
    const Case cases[] = {
        {0, 3, 3, 0, 0, 0, 15, "No Change to Mission", true, true},
        {1, 3, 3, 0, 0, 0, 15, "EXPLORATION", true, true},
        {1, 3, 5, 0, 0, 0, 15, "Special", true, true},
        {3, 3, 3, 0, 0, 0, 15, "LAY MINES", false, true},
        {3, 3, 3, 0, 0, 2, 15, "LAY MINES", true, true},
        {7, 3, 3, 0, 0, 0, 15, "Try to TOW", true, true},
        {8, 3, 3, 0, 0, 0, 15, "Try to INTERCEPT", true, true},
        {9, 3, 4, 0, 0, 0, 15, "PILLAGE PLANET!", false, true},
        {9, 3, 4, 2, 0, 0, 15, "PILLAGE PLANET!", true, true},
        {9, 3, 7, 0, 0, 0, 15, "LAY WEB MINES", false, true},
        {9, 3, 9, 0, 0, 0, 15, "BUILD FIGHTERS", false, true},
        {9, 3, 11, 0, 3, 0, 15, "BUILD FIGHTERS", true, true},
        {9, 3, 1, 0, 0, 0, 15, "SUPER REFIT", true, true},
        {9, 3, 12, 0, 0, 0, 15, "", true, true},
        {10, 3, 3, 0, 0, 0, 15, "No Mission", false, false},
        {15, 3, 3, 0, 0, 0, 15, "BEAM UP Supplies", true, true},
    };
    for (const Case& c : cases) {
        // Names the kind as well as the button, since button 9 appears in many cases and its
        // number alone wouldn't identify the failing one.
        SCOPED_TRACE(std::to_string(c.button) + " kind " + std::to_string(c.kind));
        // The ship is shared by the cases, so its equipment is set afresh in each round; otherwise
        // launchers from one case would enable a button in the next.
        ship.BeamCount = c.beams;
        ship.FighterBays = c.bays;
        ship.TorpedoLaunchers = c.launchers;
        ship.Hull = c.hull;
        const MissionButton b = MissionButtonFor(c.button, ship, c.player, c.kind);
        EXPECT_EQ(b.caption, c.caption);
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.visible, c.visible);
    }
}

// A carriage return ends a line and line feeds are dropped. The marks * and # add 1 and 2 to the
// entry's number, so both together give 3. Behind a slash stand the players who see the line:
// digits for the low numbers, a or A for 10 and b or B for 11. With no slash it is for everybody.
TEST(MissionFile, LinesRaceListsAndRequirements) {
    using E = ExtendedMissionEntry;
    struct Case {
        const char* what;
        std::string text;
        std::int16_t player;
        // Entries expected for this player, in file order. In a line without a race list a mark
        // leaves a blank behind, so "25 Hunt*" becomes "25 Hunt ".
        std::vector<E> entries;
    };
    const Case cases[] = {
        {"for everybody", "25 Hunt*\r\n31 Escort#\r\n", 3, {{"25 Hunt ", 1}, {"31 Escort ", 2}}},
        {"race list selects by player", "40 Spy/35\r41 Rob/a\r42 Loot/Bb\r", 10, {{"41 Rob", 0}}},
        {"player 11", "40 Spy/35\r41 Rob/a\r42 Loot/Bb\r", 11, {{"42 Loot", 0}}},
        {"a slash at the end is for nobody", "50 None/\r\n51 All\r\n", 3, {{"51 All", 0}}},
        {"marks after the slash count", "60 Tow/3#*\r", 3, {{"60 Tow", 3}}},
        {"line feeds alone make one line", "25 A\n26 B\n", 3, {{"25 A26 B", 0}}},
        {"last line without an end", "25 A\r\n26 B", 3, {{"25 A", 0}, {"26 B", 0}}},
        {"empty lines and other codes are ignored", "\r\n\r\n70 X/0zq3\r\n", 3, {{"70 X", 0}}},
        {"long line", "99 " + std::string(5000, 'x') + "\r", 3, {{"99 " + std::string(5000, 'x'), 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMissionFile(c.text, c.player), c.entries) << c.what;
}

// A missing file is normal and gives an empty list with no problem text, while a file that is too
// large gives an empty list and a message. The file is written in lower case here and found all
// the same.
TEST(MissionFile, ReadFromTheGameFolderWithinItsLimit) {
    test::TempDir dir;
    std::string problem;
    EXPECT_TRUE(LoadMissionFile(dir.path(), 3, &problem).empty());
    EXPECT_TRUE(problem.empty());
    test::WriteFile(dir.path() / "mission.ini", std::string_view("25 Hunt*\r\n"));
    EXPECT_EQ(LoadMissionFile(dir.path(), 3), (std::vector<ExtendedMissionEntry>{{"25 Hunt ", 1}}));

    // One byte beyond the limit. The text has no line end and would parse as a single entry, so
    // the empty result shows that the file was refused and not cut short.
    std::string big(kMissionFileLimit + 1, 'x');
    test::WriteFile(dir.path() / "mission.ini", big);
    EXPECT_TRUE(LoadMissionFile(dir.path(), 3, &problem).empty());
    EXPECT_NE(problem.find("MISSION.INI"), std::string::npos);
    // Exactly at the limit the file is accepted, which makes the limit itself the largest valid
    // size.
    big.resize(kMissionFileLimit);
    test::WriteFile(dir.path() / "mission.ini", big);
    EXPECT_EQ(LoadMissionFile(dir.path(), 3).size(), 1u);

    // The file has to go first: where file names ignore case, the folder created next would clash
    // with it.
    std::filesystem::remove(dir.path() / "mission.ini");
    std::filesystem::create_directory(dir.path() / "MISSION.INI");
    EXPECT_TRUE(LoadMissionFile(dir.path(), 3).empty());  // a folder of that name is no file
}

TEST(MissionFields, ProposedNumbersParsingAndClamps) {
    // The digits among a line's first three characters, when the line has
    // four or more and they make 20..999.
    const std::pair<const char*, std::optional<std::int16_t>> proposals[] = {
        {" 25 Hunt", 25},
        {"125x", 125},
        {"25 ", std::nullopt},  // fewer than four characters
        {"25 x", 25},
        {"Hunt", std::nullopt},
        {"1 2 Low", std::nullopt},  // 12 is below 20
        {"19 Low", std::nullopt},
        {"019 Low", std::nullopt},
        {"20 First", 20},
        {"020 First", 20},
        {"2 0 Apart", 20},
        {"x20 x", 20},
        {"xx20 x", std::nullopt},  // 2 alone among the first three
        {"998 x", 998},
        {"999 Last", 999},
        {"999", std::nullopt},
        {"9999", 999},
        {"1000 Four digits", 100},  // only the first three characters count
        {"000 x", std::nullopt},
        {"", std::nullopt},
    };
    // Digits needn't be adjacent: "1 2 Low" gives 12, which is too small, and "2 0 Apart" gives
    // 20. "9999" is cut after three characters and proposes 999.
    for (const auto& [text, number] : proposals) EXPECT_EQ(ProposedMissionNumber(text), number) << "\"" << text << "\"";

    struct Case {
        const char* text;
        std::int32_t value;
        // Tells a typed 0 from text that is no number, since ParseMissionField returns 0 for both.
        bool number;
    };
    // Blanks around a number are ignored, but a trailing letter spoils it. Numbers too long for 32
    // bits stop at 2147483647 and at the same value with a minus sign, and still count as numbers.
    const Case cases[] = {
        {"0", 0, true},          {"1500", 1500, true},         {"-4", -4, true},        {" 77 ", 77, true},
        {"", 0, false},          {"abc", 0, false},            {"12a", 0, false},       {"-", 0, false},
        {"99999999999999999999", 2147483647, true}, {"-99999999999999999999", -2147483647, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMissionField(c.text), c.value) << c.text;
        EXPECT_EQ(IsMissionFieldNumber(c.text), c.number) << c.text;
    }
    EXPECT_EQ(ClampExtendedMission(0, 1500, -4), (ExtendedMission{20, 999, 0}));
    // The parser stops at the largest 32-bit value instead of wrapping around, so an overlong
    // entry ends at 999 here and not at some arbitrary mission.
    EXPECT_EQ(ClampExtendedMission(ParseMissionField("99999999999999999999"), 3, 7), (ExtendedMission{999, 3, 7}));
    EXPECT_EQ(ClampExtendedMission(25, 0, 999), (ExtendedMission{25, 0, 999}));
    // Each field at and beyond its bounds: the mission 20..999, the intercept
    // and tow numbers 0..999.
    const std::pair<std::int32_t, std::int16_t> missions[] = {{19, 20}, {20, 20}, {21, 21}, {998, 998}, {999, 999}, {1000, 999}};
    for (const auto& [given, kept] : missions) {
        // The same number goes into the three fields but the mission alone is compared, because
        // its lower bound is 20 and that of the others is 0.
        EXPECT_EQ(ClampExtendedMission(given, given, given).MissionNumber, kept) << given;
    }
    const std::pair<std::int32_t, std::int16_t> targets[] = {{-1, 0}, {0, 0}, {1, 1}, {19, 19}, {999, 999}, {1000, 999}};
    for (const auto& [given, kept] : targets) {
        // First both targets get the number, then one at a time with 7 in the other, so a clamp
        // that mixed up intercept and tow would be noticed.
        EXPECT_EQ(ClampExtendedMission(25, given, given), (ExtendedMission{25, kept, kept})) << given;
        EXPECT_EQ(ClampExtendedMission(25, given, 7), (ExtendedMission{25, kept, 7})) << given;
        EXPECT_EQ(ClampExtendedMission(25, 7, given), (ExtendedMission{25, 7, kept})) << given;
    }
}

// Characters up to 240 can be typed and higher ones turn into a blank, as control characters do,
// except for 8, which passes unchanged.
TEST(FriendlyCodeAndEnemyKeys, TypedCharacters) {
    EXPECT_EQ(FriendlyCodeKey(27), ' ');  // Escape types a blank
    EXPECT_EQ(FriendlyCodeKey(1), ' ');
    EXPECT_EQ(FriendlyCodeKey(8), 8);
    EXPECT_EQ(FriendlyCodeKey('a'), 'a');
    EXPECT_EQ(FriendlyCodeKey(241), ' ');
    EXPECT_EQ(FriendlyCodeKey(240), 240);

    // Keys 1 to 9 stand for themselves, 0 and a for 10, minus and b for 11. Another character such
    // as x answers 0, an actual choice, whereas Escape gives an empty optional and so no answer.
    const std::pair<int, std::optional<std::int16_t>> keys[] = {
        {'1', 1}, {'9', 9}, {'0', 10}, {'a', 10}, {'A', 10}, {'-', 11}, {'b', 11}, {'B', 11}, {'x', 0}, {27, std::nullopt}};
    for (auto [key, enemy] : keys) EXPECT_EQ(EnemyForKey(key), enemy) << key;
}

}  // namespace
}  // namespace vk
