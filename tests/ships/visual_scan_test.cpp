// The visual scan's texts, heading, picture, next ship at a point and the
// start of the external viewer, worked out from tables built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ships/ship_display.h"
#include "ships/visual_scan.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Ships owned by player 3 count as own and are looked up through the record callback; the
// fixture's other owners, 6 and 7, can only be known from contacts.
constexpr std::int16_t kScanningPlayer = 3;

struct HeadingCase {
    int dx, dy;
    std::optional<int> heading;
};

// dx grows east and dy grows north, so (4, -4) is south-east, 135. A zero offset has no direction
// and gives no heading. The case (1, 100) lies about 0.57 degrees off north and must give 1, which
// pins rounding to the nearest degree rather than truncation.
TEST(VisualScanHeading, FollowsTheWaypointClockwiseFromNorth) {
    const HeadingCase cases[] = {
        {0, 0, std::nullopt}, {0, 5, 0},    {3, 0, 90},   {0, -5, 180}, {-3, 0, 270},
        {4, 4, 45},           {-4, -4, 225}, {4, -4, 135}, {-4, 4, 315}, {1, 100, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(HeadingFromWaypoint(c.dx, c.dy), c.heading) << c.dx << "," << c.dy;
}

// The gauge is the heading plus 90, kept within 0 to 359: 269 gives 359, 270 wraps to 0, and 359
// gives 449 - 360 = 89.
TEST(VisualScanHeading, GaugeTurnsAQuarterOnAndWraps) {
    EXPECT_EQ(HeadingGaugeValue(0), 90);
    EXPECT_EQ(HeadingGaugeValue(269), 359);
    EXPECT_EQ(HeadingGaugeValue(270), 0);
    EXPECT_EQ(HeadingGaugeValue(359), 89);
}

// The second argument is the picture number from the hull's spec. Hull 15 passes its 7 through,
// while 104 and 105 ignore it.
TEST(VisualScanPicture, TheLastTwoHullsHaveFixedPictures) {
    EXPECT_EQ(ScanPictureNumber(104, 7), 152);
    EXPECT_EQ(ScanPictureNumber(105, 7), 153);
    EXPECT_EQ(ScanPictureNumber(15, 7), 7);
    EXPECT_EQ(HullPictureFileName(152), "qrx152.BMP");
}

class VisualScanViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        specs.HullSpecTable[15].Name = std::string("SMALL FREIGHTER") + std::string(15, ' ');
        specs.HullSpecTable[15].PictureNumber = 33;
        // Differs from the fixed 152 on purpose, so a view that used the spec's number for hull
        // 104 would fail.
        specs.HullSpecTable[104].PictureNumber = 9;
        own.Id = 12;
        own.Owner = kScanningPlayer;
        own.Hull = 15;
        own.Warp = 7;
        own.X = 2345;
        own.Y = 1001;
        own.WaypointDx = 4;
        own.WaypointDy = 4;
        own.Name = "NOSTROMO            ";
        // The mass 1234 is set only in this row, not in the ship's record, so the expected mass
        // text has to come from the ship table.
        ships[12] = {2345, 1001, kScanningPlayer, 1234, 1, 0, 4, 4, 0};
        ships[40] = {1500, 1600, 6, 0, 0, 0, 0, 0, 0};
        ships[41] = {900, 900, 7, 300, 0, 0, 0, 0, 0};
        ships[42] = {900, 900, kScanningPlayer, 300, 0, 0, 0, 0, 0};  // own, no record
        // Entries are filled from index 1. Both belong to ship 40: the second is the later one and
        // also matches the position in the ship table, and its -1 stands for an unknown heading.
        contacts.count = 2;
        contacts.entries[1] = {40, 6, 3, 1400, 1500, 104, 17, "OLD NAME            "};
        contacts.entries[2] = {40, 6, 4, 1500, 1600, 104, -1, "RAIDER              "};
    }

    // The record callback captures the fixture, so the result must not outlive the test. It
    // answers for ship 12 alone, which leaves ship 42 owned by the player but without a record.
    ScanSources Sources() {
        return {ships, contacts, specs, kScanningPlayer,
                [this](std::int16_t id) -> std::optional<ShipRecord> {
                    if (id == 12) return own;
                    return std::nullopt;
                },
                [](std::int16_t race) { return "Race " + std::to_string(race); }};
    }

    ShipTable ships{};
    ContactTable contacts;
    SpecTables specs;
    ShipRecord own;
};

TEST_F(VisualScanViewTest, AnOwnShipIsShownFromItsRecord) {
    const ScannedShipView v = DescribeScannedShip(12, Sources());
    EXPECT_EQ(v.kind, ScanKind::Own);
    EXPECT_EQ(v.idNumber, "ID: 12");
    EXPECT_EQ(v.hullName, specs.HullSpecTable[15].Name);
    EXPECT_EQ(v.race, "Race 3");
    EXPECT_EQ(v.mass, "MASS: 1,234 kt");
    EXPECT_EQ(v.name, "NOSTROMO            ");
    EXPECT_EQ(v.warp, "Warp: 7");
    EXPECT_EQ(v.xText, "X: 2,345");
    EXPECT_EQ(v.yText, "Y: 1,001");
    EXPECT_EQ(v.heading, "Heading: 45");
    // The waypoint offset (4, 4) gives heading 45, and the gauge adds its quarter turn: 45 + 90 =
    // 135.
    EXPECT_EQ(v.gauge, 135);
    EXPECT_EQ(v.hull, 15);
    EXPECT_EQ(v.pictureNumber, 33);
}

TEST_F(VisualScanViewTest, AForeignShipIsShownFromItsLastContact) {
    const ScannedShipView v = DescribeScannedShip(40, Sources());
    EXPECT_EQ(v.kind, ScanKind::Foreign);
    EXPECT_EQ(v.name, "RAIDER              ");
    EXPECT_EQ(v.race, "Race 6");
    // The table row holds mass 0 for this ship, which is shown as unknown rather than as zero.
    EXPECT_EQ(v.mass, "MASS: ?");
    EXPECT_EQ(v.warp, "Warp: 4");
    EXPECT_EQ(v.xText, "X: 1,500");
    EXPECT_EQ(v.heading, "Heading: UNKNOWN");
    // Without a known heading there is no gauge value at all, not a default of 0.
    EXPECT_FALSE(v.gauge);
    EXPECT_EQ(v.hull, 104);
    EXPECT_EQ(v.pictureNumber, 152);
}

TEST_F(VisualScanViewTest, ShipsWithoutTheirRecordAreNamed) {
    EXPECT_EQ(DescribeScannedShip(41, Sources()).kind, ScanKind::ForeignWithoutContact);
    const ScannedShipView v = DescribeScannedShip(42, Sources());
    EXPECT_EQ(v.kind, ScanKind::OwnWithoutRecord);
    // The position still comes from the ship table, although the texts such as the ID stay empty.
    EXPECT_EQ(v.x, 900);
    EXPECT_EQ(v.idNumber, "");
}

// Ships 5, 300 and 999 share the point. Ship 400 is one unit off and ship 10 has owner 0, so both
// are passed over.
TEST(VisualScanNextShip, StepsThroughTheShipsAtThePointAndWraps) {
    ShipTable ships{};
    for (int id : {5, 300, 999}) ships[static_cast<std::size_t>(id)] = {100, 200, 2};
    ships[400] = {100, 201, 2};
    ships[10] = {100, 200, 0};  // unknown owner
    ships[20] = {500, 500, 4};
    EXPECT_EQ(NextShipAtPoint(ships, 5), 300);
    EXPECT_EQ(NextShipAtPoint(ships, 300), 999);
    EXPECT_EQ(NextShipAtPoint(ships, 999), 5);
    // A ship alone at its point is its own successor.
    EXPECT_EQ(NextShipAtPoint(ships, 20), 20);
    EXPECT_EQ(CountKnownShipsAt(ships, 999, 100, 200), 3);
    // The second argument is the highest id counted, inclusive: up to 500 only ships 5 and 300
    // remain, while 999 above takes in the last one.
    EXPECT_EQ(CountKnownShipsAt(ships, 500, 100, 200), 2);
    EXPECT_EQ(CountKnownShipsAt(ships, 999, 500, 500), 1);
}

class ViewerTest : public ::testing::Test {
protected:
    std::filesystem::path MakeFile(const std::string& name, bool executable) {
        const auto path = dir.path() / name;
        std::ofstream(path) << "#!/bin/sh\n";
        auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
        if (executable) perms |= std::filesystem::perms::owner_exec;
        // Replaces the whole permission set, so the result does not depend on the process's
        // default file mode.
        std::filesystem::permissions(path, perms);
        return path;
    }
    test::TempDir dir;
};

TEST_F(ViewerTest, StartsOnlyAnExecutableViewerWithTheHullAsItsOneArgument) {
    EXPECT_FALSE(ShipViewerLaunch(dir.path(), 15));
    MakeFile("QShip.exe", false);
    EXPECT_FALSE(ShipViewerLaunch(dir.path(), 15)) << "not executable";
    const auto path = MakeFile("qship", true);
    const auto launch = ShipViewerLaunch(dir.path(), 15);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->program, path);
    EXPECT_EQ(launch->arguments, std::vector<std::string>{"15"});
    // Hull numbers run from 1 to 105: 0 and 106 are the nearest refused values, and 105 is
    // accepted below.
    for (int hull : {0, -3, 106, 32000}) EXPECT_FALSE(ShipViewerLaunch(dir.path(), hull)) << hull;
    std::filesystem::create_directory(dir.path() / "qship.exe");
    EXPECT_EQ(ShipViewerLaunch(dir.path(), 105)->program, path) << "a folder is no program";
}

}  // namespace
}  // namespace vk
