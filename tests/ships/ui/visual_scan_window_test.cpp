// The visual scan window over a loaded race: own and foreign ships with
// their texts and heading gauge, stepping through the ships at a point, the
// viewer started with its argument list, and the ways the window closes.
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

#include "shell/shell_state.h"
#include "platform/detached_start.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// Opens the visual scan on a small made-up universe and checks it through its labels, gauge,
// buttons and shared program state. The fixture loads the universe and records the sounds asked
// for, and each test then shows a ship by id and reads the window's public members. Program state,
// notify hooks and the default window outlive a single test, so they are put back at the end of
// each one.
constexpr int kScanRace = 3;

// Ships 5 and 12 of race 3 and contact 40 of race 6 share the point (1200, 1300), which gives the
// scan something to step through. Id 41 has a position but no contact record.
class VisualScanWindowTest : public ::testing::Test {
protected:
    // The universe must be complete before LoadedUniverse takes it, and the sound hook goes in
    // last so that only sounds made by the test are recorded.
    void SetUp() override {
        Reset();
        test::Universe u(kScanRace);
        auto& own = u.addShip(12, 1200, 1300, 15);
        own.WaypointDx = -4;
        own.WaypointDy = -4;
        own.Warp = 6;
        u.addShip(5, 1200, 1300, 15);
        for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 2345});
        // The contact carries its own heading of 350, while ship 12's heading has to come from its
        // waypoint offset.
        auto& raider = u.addContact(40, 6, 1200, 1300);
        raider.Hull = 105;
        raider.Warp = 9;
        raider.Heading = 350;
        // The last value is the mass: 2345 for the own ships, and 0 here, which the window shows
        // as "?".
        u.setPosition(40, {1200, 1300, 6, 0});
        u.setPosition(41, {900, 900, 7, 10});  // seen by position only
        loaded = std::make_unique<test::LoadedUniverse>(u);
        sounds.clear();
        previousHooks = SetNotifyHooks({{}, {}, {}, [this](int slot) { sounds.push_back(slot); }});
    }

    // The window goes while the universe is still loaded, and the hooks are restored because the
    // sound hook captures this fixture.
    void TearDown() override {
        frmVScan::UnloadDefault();
        test::ProcessEvents();
        SetNotifyHooks(previousHooks);
        loaded.reset();
        Reset();
    }

    static void Reset() { test::ResetProgramState(); }

    // For ids that leave the scan open; the closing case calls ShowVisualScan directly.
    static frmVScan& Scan(std::int16_t id) {
        ships::ShowVisualScan(id);
        return frmVScan::Default();
    }

    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }

    std::unique_ptr<test::LoadedUniverse> loaded;
    std::vector<int> sounds;
    NotifyHooks previousHooks;
};

TEST_F(VisualScanWindowTest, ShowsOwnAndForeignShipsAndStepsThroughThePoint) {
    frmVScan& scan = Scan(12);
    EXPECT_EQ(scan.Caption(), "Deep Space Visual Scan");
    EXPECT_EQ(OpenState(Screen::VisualScan), ScreenState::Open);
    EXPECT_EQ(Text(scan.lblIDnum), "ID: 12");
    // Names keep the trailing blanks of their fixed width, so the expected texts must have them
    // too.
    EXPECT_EQ(Text(scan.lblID), "HULL 15 CLASS                 ");
    EXPECT_EQ(Text(scan.lblName), "SHIP 12             ");
    EXPECT_EQ(Text(scan.lblWarp), "Warp: 6");
    EXPECT_EQ(Text(scan.lblMass), "MASS: 2,345 kt");
    EXPECT_EQ(Text(scan.lblX), "X: 1,200");
    // The offset (-4, -4) points south-west, which is 225 degrees clockwise from north. The gauge
    // holds 315 for the same heading, so its value is not the label's number.
    EXPECT_EQ(Text(scan.lblHeading), "Heading: 225");
    EXPECT_FALSE(scan.gagHeading->isHidden());
    EXPECT_EQ(scan.gagHeading->Value(), 315);
    EXPECT_FALSE(scan.cmdUp->isHidden());
    EXPECT_EQ(scan.ScannedHull, 15);

    // Stepping goes by ascending id among the ships at the point: 12, then 40, then round to 5.
    scan.cmdUp->Press();
    EXPECT_EQ(scan.ScannedShipId, 40);
    EXPECT_EQ(Text(scan.lblName), "CONTACT 40          ");
    EXPECT_EQ(Text(scan.lblMass), "MASS: ?");
    EXPECT_EQ(Text(scan.lblWarp), "Warp: 9");
    EXPECT_EQ(Text(scan.lblHeading), "Heading: 350");
    EXPECT_EQ(scan.ScannedHull, 105);
    // One sound for one step; opening the scan made none.
    EXPECT_EQ(sounds, std::vector<int>{14});
    scan.cmdUp->Press();
    EXPECT_EQ(scan.ScannedShipId, 5) << "wraps to the lowest id";

    ships::ShowVisualScan(1000);
    EXPECT_EQ(scan.ScannedShipId, 5) << "an id outside 1..999 changes nothing";
}

// The scanned id is 12 in both cases and cannot tell a refresh from none, so a mark in the warp
// label does: it survives if nothing is shown again.
TEST_F(VisualScanWindowTest, CheckRefreshesOnlyAScanOfTheCurrentShip) {
    frmVScan& scan = Scan(12);
    const std::string shown = Text(scan.lblWarp);
    scan.lblWarp->SetCaption(QStringLiteral("-"));  // marks whether the scan is shown again
    CurrentRecords().CurrentShipId = 5;
    ships::CheckVisualScan();
    EXPECT_EQ(scan.ScannedShipId, 12);
    EXPECT_EQ(Text(scan.lblWarp), "-") << "a scan of another ship";
    CurrentRecords().CurrentShipId = 12;
    ships::CheckVisualScan();
    EXPECT_EQ(scan.ScannedShipId, 12);
    EXPECT_EQ(Text(scan.lblWarp), shown) << "a scan of the current ship";
}

TEST_F(VisualScanWindowTest, TheViewerStartsWithTheHullAsItsArgument) {
    std::vector<platform::DetachedStart> started;
    // Stands in for the real starter, so the request is recorded and no process runs.
    platform::SetDetachedStarter([&](const platform::DetachedStart& s) {
        started.push_back(s);
        return true;
    });
    frmVScan& scan = Scan(12);
    scan.cmdDATA->Press();
    EXPECT_TRUE(started.empty()) << "no viewer in the program folder";
    const auto viewer = loaded->programFolder() / "qship";
    std::ofstream(viewer) << "#!/bin/sh\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    scan.cmdDATA->Press();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, viewer);
    // The argument is the hull number 15, not the ship id 12.
    EXPECT_EQ(started[0].arguments, std::vector<std::string>{"15"});
    EXPECT_EQ(started[0].folder, loaded->programFolder()) << "the viewer starts in its own folder";
    // The starter refers to the local vector, so it is taken out before that goes out of scope.
    platform::SetDetachedStarter({});
}

TEST_F(VisualScanWindowTest, PicturesLoadOnlyWhenPresentAndSwitchedOn) {
    const auto pictures = loaded->programFolder() / "bmp";
    std::filesystem::create_directories(pictures);
    CurrentSession().pictureFolder = pictures;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Hull 15's picture number in the standard tables, and 153 for hull 105.
    const int hull15 = CurrentSpecTables().HullSpecTable[15].PictureNumber;
    ASSERT_TRUE(picture.save(QString::fromStdString((pictures / ("QRX" + std::to_string(hull15) + ".bmp")).string()), "BMP"));
    frmVScan& scan = Scan(12);
    EXPECT_TRUE(scan.imgShip->HasPicture());
    scan.cmdUp->Press();  // contact 40, hull 105: no qrx153.BMP, the picture stays
    EXPECT_EQ(scan.ScannedHull, 105);
    EXPECT_TRUE(scan.imgShip->HasPicture());

    // A missing picture leaves the previous one in place, so only a fresh window can show that
    // none was loaded.
    frmVScan::UnloadDefault();
    test::ProcessEvents();
    CurrentPreferences().NoBitmapsOption = -1;
    EXPECT_FALSE(Scan(12).imgShip->HasPicture()) << "pictures switched off";
    CurrentSession().pictureFolder.clear();
}

TEST_F(VisualScanWindowTest, ClosesByKeyAndForAShipWithoutContact) {
    // With the chart marked open, closing the scan is expected to ask for a chart redraw.
    SetOpen(Screen::Chart, ScreenState::Open);
    frmVScan& scan = Scan(12);
    scan.move(200, 150);
    test::TypeChar(scan, 'G');
    EXPECT_EQ(OpenState(Screen::VisualScan), ScreenState::Unloaded);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    // The window is still read here, after it has closed, so pending events are processed only
    // afterwards.
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotVScan].Left, scan.Left());
    test::ProcessEvents();

    ships::ShowVisualScan(41);
    EXPECT_EQ(OpenState(Screen::VisualScan), ScreenState::Unloaded) << "a foreign ship without contact closes the scan";
    test::ProcessEvents();
    EXPECT_FALSE(frmVScan::IsLoaded());
}

}  // namespace
}  // namespace vk
