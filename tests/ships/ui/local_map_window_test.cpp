// The ship screen's local map in a picture box over a loaded race: clicks
// and arrow keys set the waypoint and write the ship with its checksum, the
// pick map makes another own ship current, and the lock buttons move the
// waypoint without writing.
#include <gtest/gtest.h>

#include <QImage>

#include "chart/chart_view.h"
#include "chart/ui/chart_ops.h"
#include "shell/shell_state.h"
#include "ships/ship_map.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_local_map.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/bytes.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "ships/ui/stored_ship.h"

namespace vk {
namespace {

constexpr int kMapRace = 3;

class frmMapProbe : public platform::FormClass<frmMapProbe> {
public:
    frmMapProbe() : FormClass("frmMapProbe") {
        PicMap = new platform::PictureBox(this, "PicMap");
        PicMap->setGeometry(0, 0, 400, 300);
        resize(400, 300);
        // The keys reach the map as on the ship screen: it takes the focus.
        PicMap->setFocusPolicy(Qt::StrongFocus);
        PicMap->KeyDown = [this](int& keyCode, int shift) { ShipMapKeyDown(*PicMap, keyCode, shift); };
    }
    platform::PictureBox* PicMap;
};

class LocalMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        test::Universe u(kMapRace);
        for (int p = 1; p <= kMaxPlanetId; ++p) u.spec.planetXY[static_cast<std::size_t>(p)] = {100, static_cast<std::int16_t>(p)};
        u.spec.planetXY[50] = {2032, 2041};
        u.spec.planetXY[51] = {2300, 2300};
        u.addShip(1, 2000, 2000).Warp = 6;
        u.addShip(2, 2200, 2100);
        u.addShip(3, 2200, 2100);
        u.addShip(4, 1800, 1900);
        for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
        u.addContact(9, 6, 2028, 2037);
        u.setPosition(9, {2028, 2037, 6, 100});
        UfoRecord marker;
        marker.Colour = 4;
        marker.X = 1950;
        marker.Y = 1960;
        u.mapObjects->ufos[1] = marker;
        loaded = std::make_unique<test::LoadedUniverse>(u);
        CurrentRecords().CurrentShipId = 1;
        ReadShip(RecordOf(1));
        map = frmMapProbe::Default().PicMap;
        frmMapProbe::Default().Show();
        // The ship screen's map is this probe's, its navigation panel only counted.
        drawMap_ = std::make_unique<test::Replacement<void>>(&ships::DrawShipScanMap, [this] {
            ++draws;
            DrawShipScanMapInto(*map, {true, false, false});
        });
        navigation_ = std::make_unique<test::Replacement<void>>(&ships::ShowShipNavigation, [this] { ++navigations; });
        refresh_ = std::make_unique<test::Replacement<void>>(
            &ships::RefreshShipScreen, [] { ReadShip(RecordOf(CurrentRecords().CurrentShipId)); });
        previousHooks = SetNotifyHooks({{}, {}, {}, [this](int slot) { sounds.push_back(slot); }});
    }

    void TearDown() override {
        frmMapProbe::UnloadDefault();
        test::ProcessEvents();
        SetNotifyHooks(previousHooks);
        drawMap_.reset();
        navigation_.reset();
        refresh_.reset();
        loaded.reset();
        Reset();
    }

    static void Reset() { test::ResetProgramState(); }

    // A key pressed while the map has the focus.
    void MapKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        map->setFocus();
        test::PressKey(frmMapProbe::Default(), key, modifiers);
    }

    // The ship screen's pick button.
    static bool PickButton() { return frmShip::Default().cmdX->isEnabled(); }

    static int RecordOf(std::int16_t id) { return CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex; }

    ShipRecord Stored(std::int16_t id) const { return test::StoredShip(loaded->gameFolder(), kMapRace, id); }

    static ShipRecord& Work() { return CurrentRecords().WorkShip; }

    std::unique_ptr<test::LoadedUniverse> loaded;
    platform::PictureBox* map = nullptr;
    int draws = 0;
    int navigations = 0;
    std::unique_ptr<test::Replacement<void>> drawMap_, navigation_, refresh_;
    std::vector<int> sounds;
    NotifyHooks previousHooks;
};

// Map centre (200, 150); the click (230, 110) stands for the offset (30, 40).
TEST_F(LocalMapTest, ClicksSetTheWaypointAndWriteTheShip) {
    struct Case {
        const char* what;
        int buttons, shift, x, y;
        std::int16_t dx, dy;
    };
    const Case cases[] = {
        {"left: nearest planet", 1, 0, 230, 110, 32, 41},
        {"Shift left: exactly there", 1, 1, 230, 110, 30, 40},
        {"right: nearest ship", 2, 0, 230, 110, 28, 37},
        {"left and right: the ship snap is the last", 3, 0, 230, 110, 28, 37},
        {"middle: exactly there", 4, 0, 231, 112, 31, 38},
        {"right near the ship itself", 2, 0, 201, 149, 0, 0},
        {"left far off: the one planet in view, however far", 1, 0, 10, 10, 32, 41},
    };
    SetOpen(Screen::Chart, ScreenState::Open);
    auto waypoints = test::Override(&chart::ChartShowsWaypoints, [] { return true; });
    for (const Case& c : cases) {
        ShipMapMouseDown(*map, c.buttons, c.shift, c.x, c.y);
        EXPECT_EQ(Work().WaypointDx, c.dx) << c.what;
        EXPECT_EQ(Work().WaypointDy, c.dy) << c.what;
        EXPECT_EQ(Stored(1).WaypointDx, c.dx) << c.what;
        EXPECT_EQ(Stored(1).WaypointDy, c.dy) << c.what;
        EXPECT_EQ(CurrentRaceTables().ships[1].WaypointDx, c.dx) << c.what;
        EXPECT_EQ(CurrentShipMap().SnapRequest, 0) << c.what;
    }
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    EXPECT_GE(draws, 8);
}

TEST_F(LocalMapTest, ArrowKeysStepTheWaypointAndAnyKeyWritesTheShip) {
    MapKey(Qt::Key_Up);
    EXPECT_EQ(Stored(1).WaypointDy, 1);
    MapKey(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Stored(1).WaypointDy, 11);
    MapKey(Qt::Key_Left);
    EXPECT_EQ(Stored(1).WaypointDx, -1);
    Work().WaypointDx = 1000;
    MapKey(Qt::Key_Right);
    EXPECT_EQ(Work().WaypointDx, 1000) << "a thousand away: the arrows stop";
    // The ship screen's map and navigation follow, and the open waypoint
    // window shows the automatic waypoint it showed before.
    draws = navigations = 0;
    OpenWaypointWindow();
    frmWayPoint::Default().optAW(3).SetValue(true);
    ASSERT_EQ(CurrentWaypointState().AuxIndex, 3);
    frmWayPoint::Default().lblWPN->SetCaption(QStringLiteral("-"));  // marks whether the view is shown again
    MapKey(Qt::Key_Down);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(navigations, 1);
    EXPECT_EQ(CurrentWaypointState().AuxIndex, 3);
    EXPECT_EQ(frmWayPoint::Default().lblWPN->Caption(), "3");
    EXPECT_TRUE(frmWayPoint::Default().panAUX->isEnabled());
    Work().Warp = 2;
    MapKey(Qt::Key_A);
    EXPECT_EQ(Stored(1).Warp, 2) << "another key still writes the ship";
    EXPECT_EQ(CurrentShipMap().KeyBusy, 0);
}

// The scan map and the pick map are drawn on the box itself.
TEST_F(LocalMapTest, TheScanMapAndThePickMapAreDrawnOnTheBox) {
    map->Cls();
    ships::DrawShipScanMap();
    EXPECT_TRUE(test::ShowsSomething(map->Picture())) << "the scan map";
    map->Cls();
    ShipMapPickButton(*map);
    EXPECT_TRUE(test::ShowsSomething(map->Picture())) << "the pick map";
}

// The navigation panel, called at the object on the waypoint, may ask for
// the map again from inside its drawing, as the warp list's handler does:
// that drawing is made whole on the picture under way and the first goes on
// over it, so the box shows what the inner drawing alone shows (here with
// its warp circles).
TEST_F(LocalMapTest, TheMapAskedForAgainFromInsideItsDrawingIsDrawnOnIt) {
    Work().WaypointDx = 0;  // the ship stands on its own waypoint
    Work().WaypointDy = 0;
    DrawShipScanMapInto(*map, {false, false, false});
    const QImage withoutCircles = map->Picture();
    DrawShipScanMapInto(*map, {true, false, false});
    const QImage withCircles = map->Picture();
    ASSERT_NE(withCircles, withoutCircles);

    int calls = 0;
    const test::Replacement<void> panel(&ships::ShowShipNavigation, [&] {
        if (calls++ == 0) DrawShipScanMapInto(*map, {true, false, false});
    });
    DrawShipScanMapInto(*map, {false, false, false});
    EXPECT_EQ(calls, 2);  // from the first drawing, then from the one inside it
    EXPECT_EQ(map->Picture(), withCircles);
}

TEST_F(LocalMapTest, ThePickMapMakesAnotherOwnShipCurrent) {
    ShipMapPickButton(*map);
    EXPECT_EQ(CurrentShipMap().PickMode, 1);
    EXPECT_FALSE(PickButton());
    MapKey(Qt::Key_Up);
    ShipMapLockOnMarker(*map);
    EXPECT_EQ(Work().WaypointDy, 0) << "keys and the marker lock rest in pick mode";

    // Ships 2 and 3 share (2200, 2100): the picker is asked, and cancelled.
    std::vector<std::string> tags;
    std::int16_t answer = 0;
    auto picker = test::Override(&ships::PickShip, [&](std::string_view tag, std::int16_t around) {
        tags.push_back(std::string(tag));
        EXPECT_EQ(around, 2);
        return ships::ShipPick{answer};
    });
    ShipMapMouseDown(*map, 2, 0, 300, 150);  // right: the pick map moves 100 east
    EXPECT_EQ(CurrentShipMap().PickCentreX, 2100);
    ShipMapMouseDown(*map, 1, 0, 300, 50);   // left at (2200, 2100)
    EXPECT_EQ(tags, std::vector<std::string>{"xjumpX"});
    EXPECT_EQ(CurrentRecords().CurrentShipId, 1);
    EXPECT_EQ(CurrentShipMap().PickMode, 1) << "cancelled: still picking";

    answer = 3;
    ShipMapMouseDown(*map, 1, 0, 200, 150);
    EXPECT_EQ(CurrentRecords().CurrentShipId, 3);
    EXPECT_EQ(Work().Id, 3);
    EXPECT_EQ(CurrentShipMap().PickMode, 0);
    EXPECT_TRUE(PickButton());
}

TEST_F(LocalMapTest, TheLockButtonsMoveTheWaypointWithoutWriting) {
    ChartViewState& cursor = CurrentChart().view;
    cursor.CursorX = 3300;
    cursor.CursorY = 2000;
    ShipMapLockOnCursor(*map);
    EXPECT_EQ(Work().WaypointDx, 0) << "3300 is too near the edge";
    cursor.CursorX = 2100;
    cursor.CursorY = 1950;
    ShipMapLockOnCursor(*map);
    EXPECT_EQ(Work().WaypointDx, 100);
    EXPECT_EQ(Work().WaypointDy, -50);
    EXPECT_EQ(CurrentRaceTables().ships[1].WaypointDx, 100);

    ShipMapLockOnMarker(*map);
    EXPECT_EQ(Work().WaypointDx, 100) << "the marker is 100 or more from the waypoint";
    Work().WaypointDx = -40;
    Work().WaypointDy = -30;
    ShipMapLockOnMarker(*map);
    EXPECT_EQ(Work().WaypointDx, -50);
    EXPECT_EQ(Work().WaypointDy, -40);
    EXPECT_EQ(sounds, (std::vector<int>{4, 4, 3}));
    EXPECT_EQ(Stored(1).WaypointDx, 0) << "nothing written";
}

}  // namespace
}  // namespace vk
