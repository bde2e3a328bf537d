// The waypoint window, the coordinate dialog and the hyperjump list driven
// by mouse and keys: the main and automatic waypoints they set, the limits,
// the records and the turn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "chart/chart_draw.h"
#include "shell/ui/shell_ops.h"
#include "ships/cargo_fixture.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "platform/console_colors.h"
#include "shell/screen_openers.h"
#include "ships/ship_display.h"
#include "store/files.h"
#include "store/notes_auto.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/odd_files.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

using test::CargoRace;
namespace fs = std::filesystem;

void TypeWaypointKey(platform::Form& window, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    test::TypeKey(window, key, text, modifiers);
}

void ClickMap(platform::PictureBox& map, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&map, &press);
}

class WaypointWindows : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        // The race's files are closed by now: windows left by earlier tests
        // must not write the selection back while they unload.
        CurrentRecords().CurrentPlanetId = 0;
        CurrentRecords().CurrentShipId = 0;
        for (platform::Form* form : platform::LoadedForms()) form->Unload();
        test::ProcessEvents();
        CurrentWaypointState() = WaypointWindowState{};
    }
};

TEST_F(WaypointWindows, MouseAndKeysSetTheMainWaypointWithinItsLimits) {
    CargoRace race;
    race.selectShip(test::kLoner);  // at (1111, 1222)
    OpenWaypointWindow();
    frmWayPoint& w = frmWayPoint::Default();
    EXPECT_EQ(OpenState(Screen::Waypoint), ScreenState::Open);
    EXPECT_TRUE(w.optPlanet->Value());  // a fresh window locks onto planets
    EXPECT_FALSE(w.panAUX->isVisibleTo(&w));
    TypeWaypointKey(w, Qt::Key_N, "n");
    EXPECT_TRUE(w.optNone->Value());

    int scanMaps = 0, navigations = 0;
    {
        auto scanMap = test::Override(&ships::DrawShipScanMap, [&] { ++scanMaps; });
        auto navigation = test::Override(&ships::ShowShipNavigation, [&] { ++navigations; });
        ClickMap(*w.picMap, 250, 150);
    }
    EXPECT_EQ(scanMaps, 1);  // the ship screen follows the new waypoint
    EXPECT_EQ(navigations, 1);
    auto& ship = CurrentRecords().WorkShip;
    EXPECT_EQ(ship.WaypointDx, 50);
    EXPECT_EQ(ship.WaypointDy, 50);
    EXPECT_EQ(w.lblXY->Caption(), "X:  1161   Y:  1272");
    EXPECT_EQ(w.picMap->Picture().pixelColor(225, 175), platform::ConsoleColor(14));  // the line to the waypoint
    TypeWaypointKey(w, Qt::Key_Up, "");
    EXPECT_EQ(ship.WaypointDy, 51);
    for (int i = 0; i < 25; ++i) TypeWaypointKey(w, Qt::Key_Right, "", Qt::ShiftModifier);
    // Limited to 250, and the ship table holds the limited value as well.
    EXPECT_EQ(ship.WaypointDx, 250);
    EXPECT_EQ(CurrentRaceTables().ships[test::kLoner].WaypointDx, 250);
    EXPECT_EQ(CurrentRaceTables().ships[test::kLoner].WaypointDy, 51);

    // The chart draws the ship's waypoint line from the ship table, to the
    // place its transform gives.
    for (std::int32_t zoom : {4, 8}) {
        ChartViewport viewport;
        viewport.widthTwips = 15000;
        viewport.heightTwips = 12000;
        viewport.zoom = zoom;
        viewport.centreX = 1111;
        viewport.centreY = 1222;
        const ChartTransform transform(viewport);
        ChartLayers layers;
        layers.waypoints = true;
        ChartScene scene = ProgramChartScene(layers);
        RecordingCanvas chart(transform.W(), transform.H());
        DrawChart(chart, scene, transform, HyperCircleList{}, ChartMeasureMarks{});
        const ChartPoint from = transform.ToWindow(1111, 1222);
        const ChartPoint to = transform.ToWindow(1111 + 250, 1222 + 51);
        bool found = false;
        for (const ChartFigure& f : chart.InLayer(chart_layer::kShips, FigureKind::Line))
            found |= f.x1 == from.x && f.y1 == from.y && std::abs(f.x2 - to.x) <= 1 && std::abs(f.y2 - to.y) <= 1;
        EXPECT_TRUE(found) << "zoom " << zoom;
    }

    // The ship screen writes the ship; the turn carries the waypoint.
    WriteCurrentShip();
    const Bytes record = test::ShipBytesOnDisk(race.game(), test::kLoner);
    EXPECT_EQ(test::FieldAt(record, 9), 250);
    EXPECT_EQ(test::FieldAt(record, 11), 51);
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    const auto* command = test::FindCommand(turn, 3, test::kLoner);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(test::PayloadInt16(command->payload, 0), 250);
    EXPECT_EQ(test::PayloadInt16(command->payload, 2), 51);

    TypeWaypointKey(w, Qt::Key_G, "g");
    EXPECT_FALSE(frmWayPoint::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Waypoint), ScreenState::Unloaded);
}

// The arrows move the waypoint and are nothing else, wherever the focus is:
// on a lock choice (which is then the lock), a view choice, a command button
// or a control of the automatic waypoint, the focus stays, no choice
// changes, and the waypoint shown moves by the arrow (pulled back onto its
// planet or ship where a lock is chosen).
TEST_F(WaypointWindows, ArrowsMoveOnlyTheWaypointWhereverTheFocusIs) {
    CargoRace race;
    race.selectShip(test::kLoner);
    OpenWaypointWindow();
    frmWayPoint& w = frmWayPoint::Default();
    ASSERT_TRUE(test::ActivateWindow(w));
    const struct {
        Qt::Key key;
        int dx, dy;
    } arrows[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Down, 0, -1}, {Qt::Key_Left, -1, 0}, {Qt::Key_Up, 0, 1}};
    const auto choices = [&w] {
        std::vector<bool> values{w.optMain->Value(), w.optNone->Value(), w.optPlanet->Value(), w.optShip->Value(),
                                 w.optPOP->Value(), w.optDEL->Value(), w.chkOnOff->Value() == 1};
        for (int k = 1; k <= kAutoWaypoints; ++k) values.push_back(w.optAW(k).Value());
        return values;
    };
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(slot == 0 ? "main waypoint" : "automatic waypoint 1");
        (slot == 0 ? *w.optMain : w.optAW(1)).click();
        w.optNone->click();
        if (slot == 1) ClickMap(*w.picMap, 220, 180);  // placed away from the map's edge
        const auto point = [slot] {
            const auto& ship = CurrentRecords().WorkShip;
            const auto& automatic = CurrentNotesAuto().WorkShipAuto;
            return slot == 0 ? std::pair<int, int>(ship.WaypointDx, ship.WaypointDy)
                             : std::pair<int, int>(automatic.X[0], automatic.Y[0]);
        };
        std::vector<QWidget*> places{w.optShip, w.optPlanet, w.optNone, w.optMain, &w.optAW(1), &w.optAW(4),
                                     w.cmdMainXY, w.cmdLock, w.cmdClear, w.cmdHyper, w.cmdClose,
                                     w.chkOnOff, w.cmdXY, w.cmdMission, w.cmdFcode, w.cmdTask, w.optPOP, w.optDEL};
        for (QWidget* place : places) {
            if (!place->isVisibleTo(&w) || !place->isEnabled()) continue;
            SCOPED_TRACE(place->objectName().toStdString());
            auto* lock = qobject_cast<platform::OptionButton*>(place);
            const bool lockChoice = place == w.optShip || place == w.optPlanet || place == w.optNone;
            (lockChoice ? *lock : *w.optNone).SetValue(true);
            place->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), place);
            const auto before = choices();
            for (const auto& arrow : arrows) {
                const auto [x, y] = point();
                TypeWaypointKey(w, arrow.key, "");
                if (!lockChoice || place == w.optNone) {  // a lock pulls the point back onto its planet or ship
                    EXPECT_EQ(point().first, x + arrow.dx);
                    EXPECT_EQ(point().second, y + arrow.dy);
                }
                EXPECT_EQ(choices(), before) << "every choice stays";
                EXPECT_EQ(QApplication::focusWidget(), place) << "the focus stays";
            }
        }
    }
}

TEST_F(WaypointWindows, AutomaticWaypointsTakeOnOffPositionMissionAndRepeatChoice) {
    CargoRace race;
    race.selectShip(test::kLoner);
    // The ship screen is not shown here: its map and navigation are left out.
    auto scanMap = test::Override(&ships::DrawShipScanMap, [] {});
    auto navigation = test::Override(&ships::ShowShipNavigation, [] {});
    std::int16_t mission = 7, target = 5;
    auto missions = test::Override(&ships::AskMission, [&] { return MissionAnswer{mission, 0, target}; });
    auto numbers = test::Override(&shell::AskNumber, [&](std::string_view, std::int16_t) { return std::optional<std::int16_t>(target); });
    OpenWaypointWindow();
    frmWayPoint& w = frmWayPoint::Default();
    ASSERT_TRUE(test::WaitFor([&] { return !test::ReadFile(race.game() / "TASK3.DAT").empty(); }));
    EXPECT_EQ(LoadTask(race.game(), 3, 2).Name, PadText("Task  2", 30));

    // With no main waypoint, switching on changes nothing of it and plays no sound;
    // switched off again, the waypoint keeps its position.
    auto& record = CurrentNotesAuto().WorkShipAuto;
    w.optNone->SetValue(true);  // a key would first snap the main waypoint by the lock as it stands
    w.optAW(1).SetValue(true);
    w.chkOnOff->SetValue(1);
    w.chkOnOff->SetValue(0);
    EXPECT_TRUE(race.sounds.empty());
    EXPECT_EQ(record.X[0], 1111);
    EXPECT_EQ(w.chkOnOff->Caption(), "OFF");
    w.optMain->SetValue(true);

    ClickMap(*w.picMap, 210, 200);  // a main waypoint, which switching an automatic one on cancels
    w.optAW(2).SetValue(true);
    EXPECT_EQ(CurrentWaypointState().AuxIndex, 2);
    EXPECT_TRUE(w.panAUX->isVisibleTo(&w));
    EXPECT_EQ(w.cmdLock->Caption(), "Clear 2");
    w.chkOnOff->SetValue(1);
    EXPECT_EQ(record.On[1], 1);
    EXPECT_EQ(record.X[1], 1111);  // a never-set waypoint starts at the ship
    EXPECT_EQ(CurrentRecords().WorkShip.WaypointDx, 0);
    EXPECT_EQ(race.sounds, std::vector<int>{2});
    EXPECT_EQ(w.chkOnOff->Caption(), "ON");

    // The map is centred on slot 1, the last set waypoint before slot 2: a
    // click 30 east and 20 north of the centre.
    ClickMap(*w.picMap, 230, 180);
    EXPECT_EQ(record.X[1], 1141);
    EXPECT_EQ(record.Y[1], 1242);
    TypeWaypointKey(w, Qt::Key_Left, "", Qt::ShiftModifier);
    EXPECT_EQ(record.X[1], 1131);

    w.cmdMission->Press();
    EXPECT_EQ(record.Mission[1], 7);
    EXPECT_EQ(record.MissionTarget[1], 5);
    target = test::kLoner;  // the ship itself: refused with a warning
    w.cmdMission->Press();
    EXPECT_EQ(record.Mission[1], 0);
    EXPECT_EQ(race.warnings.back(), "This ship can not TOW itself!");
    mission = 25;          // an extended mission: intercept 0, tow 5
    target = 5;
    w.cmdMission->Press();
    EXPECT_EQ(record.Mission[1], 25);
    EXPECT_EQ(record.MissionTarget[1], 5);
    w.optPOP->SetValue(true);
    EXPECT_EQ(record.PopDelete[1], 1);

    // The ship screen writes the automation record with the ship.
    WriteCurrentShip();
    const ShipAutoRecord written = ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], test::kLoner);
    EXPECT_EQ(written, record);

    TypeWaypointKey(w, Qt::Key_A, "a");  // Clear All writes at once
    const ShipAutoRecord cleared = ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], test::kLoner);
    EXPECT_EQ(cleared.On[1], 0);
    EXPECT_EQ(cleared.Mission[1], 0);
    EXPECT_EQ(cleared.X[5], 1111);
    EXPECT_EQ(CurrentWaypointState().AuxIndex, 0);
    EXPECT_TRUE(w.optMain->Value());
}

TEST_F(WaypointWindows, ATaskLibraryThatCannotBeCreatedIsSaidOnce) {
    CargoRace race;
    race.selectShip(test::kLoner);
    // A folder stands where the library belongs.
    std::filesystem::create_directory(race.game() / "TASK3.DAT");
    test::WriteFile(race.game() / "TASK3.DAT" / "inside", "x");
    OpenWaypointWindow();
    frmWayPoint& w = frmWayPoint::Default();
    const std::string said = TaskLibraryFailedText(race.game(), 3);
    const auto count = [&] { return std::count(race.warnings.begin(), race.warnings.end(), said); };
    EXPECT_NE(said.find("TASK3.DAT"), std::string::npos);
    // Activated again and again (the player comes back to it): said once.
    QEvent activate(QEvent::WindowActivate);
    for (int i = 0; i < 3; ++i) QApplication::sendEvent(&w, &activate);
    test::ProcessEvents();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(race.game() / "TASK3.DAT"));
}

// A task library that stands there but cannot be read is named once per
// opening of the waypoint window, never made anew over what stands there,
// and no file of the folders changes.
TEST_F(WaypointWindows, AnUnreadableTaskLibraryIsSaidOnceAndLeftAsItIs) {
    CargoRace race;
    race.selectShip(test::kLoner);
    const fs::path library = race.game() / "TASK3.DAT";
    OpenWaypointWindow();  // makes the library once it is shown
    ASSERT_TRUE(test::WaitFor([&] { return fs::is_regular_file(library) && fs::file_size(library) > 0; }));
    frmWayPoint::UnloadDefault();
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink, test::Odd::HugeSparse};
    test::ForEachOddForm(race.game(), library, kForms, [&](test::Odd) {
        race.warnings.clear();
        OpenWaypointWindow();
        frmWayPoint& w = frmWayPoint::Default();
        QEvent activate(QEvent::WindowActivate);
        for (int i = 0; i < 3; ++i) QApplication::sendEvent(&w, &activate);
        test::ProcessEvents();
        ASSERT_EQ(race.warnings.size(), 1u);
        EXPECT_EQ(race.warnings[0].rfind("The task library cannot be read: TASK3.DAT", 0), 0u) << race.warnings[0];
        SaveTask(1);  // as the task window saves: nothing, and no second word
        EXPECT_EQ(race.warnings.size(), 1u);
        frmWayPoint::UnloadDefault();
    });
}

TEST_F(WaypointWindows, CoordinateDialogLimitsTypedPointsAndAnswersTheFleet) {
    CargoRace race;
    race.selectShip(test::kLoner);
    QTimer::singleShot(0, [] {
        frmXY& xy = frmXY::Default();
        xy.numX->SetText("4000");
        xy.numY->SetText("-5");
        xy.cmdEnter->Press();
    });
    ShowCoordinateDialog("MainWPX");
    EXPECT_EQ(MainWaypoint(), (MapPoint{3500, 0}));
    EXPECT_EQ(CurrentRaceTables().ships[test::kLoner].WaypointDx, 3500 - 1111);

    QTimer::singleShot(0, [] { frmXY::Default().cmdCancel->Press(); });
    EXPECT_EQ(ships::AskCoordinates(), std::nullopt);

    const auto home = CurrentRaceTables().planets[test::kHomePlanet];
    QTimer::singleShot(0, [] {
        frmXY& xy = frmXY::Default();
        xy.numPlanet->SetText("10");
        xy.cmdLock->Press();
        xy.cmdEnter->Press();
    });
    EXPECT_EQ(ships::AskCoordinates(), (MapPoint{home.X, home.Y}));
}

// Typed with the keys into "Enter (x,y)" from the waypoint window's "e": a
// coordinate above 3500 is 3500 and one below 0 is 0, however many digits
// it has; the boxes show the values taken.
TEST_F(WaypointWindows, TypedCoordinatesOfTenAndMoreDigitsStayInTheUniverse) {
    struct Row {
        std::string x, y;
        MapPoint want;
    };
    const std::string nines40(40, '9');
    const Row rows[] = {
        {"9999999999", "100", {3500, 100}},               // 10 digits
        {"12345678901", "100", {3500, 100}},              // 11 digits
        {"100", "99999999999999999999", {100, 3500}},     // 20 digits
        {nines40, nines40, {3500, 3500}},                 // 40 digits
        {"-" + nines40, "-9999999999", {0, 0}},
        {"abc", "", {0, 0}},
        {"1500", "2200", {1500, 2200}},
    };
    CargoRace race;
    race.selectShip(test::kLoner);  // at (1111, 1222)
    // The ship screen is not shown here: its map and navigation are left out.
    auto scanMap = test::Override(&ships::DrawShipScanMap, [] {});
    auto navigation = test::Override(&ships::ShowShipNavigation, [] {});
    OpenWaypointWindow();
    frmWayPoint& w = frmWayPoint::Default();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x.substr(0, 12) + ", " + row.y.substr(0, 12));
        test::WhenShown<frmXY>([&](frmXY& xy) {
            for (const std::string* text : {&row.x, &row.y}) {
                for (char c : *text) test::TypeChar(xy, c);
                test::PressKey(xy, Qt::Key_Return);  // on to Y, then on to Enter
            }
            test::PressKey(xy, Qt::Key_Return);      // Enter
        });
        TypeWaypointKey(w, Qt::Key_E, "e");
        EXPECT_FALSE(frmXY::IsLoaded());
        EXPECT_EQ(WaypointXYText(MainWaypoint()), WaypointXYText(row.want)) << "the ship's course";
        EXPECT_EQ(w.lblXY->Caption().toStdString(), WaypointXYText(row.want));
    }
}

TEST_F(WaypointWindows, HyperjumpListSetsACourseIntoTheBand) {
    CargoRace race;
    race.selectShip(test::kLoner);
    const auto home = CurrentRaceTables().planets[test::kHomePlanet];
    auto& ship = CurrentRecords().WorkShip;
    ship.X = static_cast<std::int16_t>(home.X - 361);
    ship.Y = home.Y;
    frmHyper& hyper = frmHyper::Default();
    hyper.Show();  // as the waypoint window's button shows it; activated, it lists the planets
    ASSERT_TRUE(test::ActivateWindow(hyper));
    int line = -1;
    for (int i = 0; i < hyper.lstPlanet->ListCount(); ++i)
        if (hyper.lstPlanet->List(i).startsWith("(010) ")) line = i;
    ASSERT_GE(line, 0);
    hyper.lstPlanet->SetListIndex(line);
    test::ScriptedMsgBox offer({platform::MsgAnswer::No});
    TypeWaypointKey(hyper, Qt::Key_S, "s");
    EXPECT_EQ(offer.requests().size(), 1u) << "the ship screen offers the friendly code HYP";
    EXPECT_EQ(ship.WaypointDx, 359);  // the first corner inside the band
    EXPECT_EQ(ship.WaypointDy, -2);
    EXPECT_EQ(CurrentRaceTables().ships[test::kLoner].WaypointDx, 359);
    EXPECT_FALSE(frmHyper::IsLoaded());
}

// Set Course in the hyperjump list while the ship screen shows the ship:
// the screen's map and navigation follow the new course, the friendly code
// "HYP" is offered, and the new waypoint, distance and code show.
TEST_F(WaypointWindows, AHyperjumpCourseShowsTheOfferAndTheNewDistanceOnTheShipScreen) {
    test::Universe universe = test::CargoUniverse();
    const auto home = universe.planetPosition(test::kHomePlanet);
    for (ShipRecord& ship : universe.ships) {
        if (ship.Id != test::kLoner) continue;
        ship.X = static_cast<std::int16_t>(home.X - 361);  // planet 10 lies 361 east
        ship.Y = home.Y;
        ship.Warp = 0;
        universe.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    }
    CargoRace race(universe);
    CurrentRecords().CurrentShipId = test::kLoner;
    ships::ShowShipScreen();
    frmShip& screen = frmShip::Default();
    ASSERT_TRUE(screen.isVisible());
    ASSERT_EQ(screen.lblID->Caption().toStdString(), "# " + std::to_string(test::kLoner));
    EXPECT_EQ(screen.lblDistance->Caption().toStdString(), "0.00 Light Years");

    screen.cmdLongWP->Press();
    frmWayPoint& waypoints = frmWayPoint::Default();
    waypoints.cmdHyper->Press();
    frmHyper& hyper = frmHyper::Default();
    ASSERT_TRUE(test::WaitFor([&] { return hyper.lstPlanet->ListCount() > 0; }));
    int line = -1;
    for (int i = 0; i < hyper.lstPlanet->ListCount(); ++i)
        if (hyper.lstPlanet->List(i).startsWith("(010) ")) line = i;
    ASSERT_GE(line, 0);
    hyper.lstPlanet->SetListIndex(line);
    test::ScriptedMsgBox offer({platform::MsgAnswer::Yes});
    hyper.cmdEnter->Press();

    ASSERT_EQ(offer.requests().size(), 1u) << "the ship screen offers the friendly code HYP";
    EXPECT_EQ(offer.requests()[0].prompt, "Possible Hyperjump detected.\r\nShould we set your friendly code to HYP?");
    const ShipRecord& ship = CurrentRecords().WorkShip;
    EXPECT_EQ(ship.WaypointDx, 359);
    EXPECT_EQ(ship.WaypointDy, -2);
    EXPECT_EQ(screen.lblDistance->Caption().toStdString(), "359.01 Light Years");
    EXPECT_EQ(screen.lblFcode->Caption(), " HYP");  // as the screen's refresh shows a code
    EXPECT_EQ(screen.cbWarp->ListIndex(), 1) << "accepting the jump raises warp 0 to 1";
    const Bytes stored = test::ShipBytesOnDisk(race.game(), test::kLoner);
    EXPECT_EQ(std::string(stored.begin() + 4, stored.begin() + 7), "HYP");
    EXPECT_EQ(test::FieldAt(stored, 9), 359);
    EXPECT_FALSE(frmHyper::IsLoaded());
}

// The race window's timer ticks the ship screen's picture loader: the hull
// picture the refresh announces loads on the fourth tick.
TEST_F(WaypointWindows, TheHullPictureLoadsOnTheFourthTickOfTheRaceWindowsTimer) {
    CargoRace race;
    const fs::path pictures = fs::path(race.game()).parent_path() / "bmp";
    fs::create_directories(pictures);
    CurrentSession().pictureFolder = pictures;
    QImage hull(8, 8, QImage::Format_RGB32);
    hull.fill(Qt::green);
    CurrentRecords().CurrentShipId = test::kLoner;
    ReadShip(CurrentRaceTables().ships[test::kLoner].RecordIndex);
    SelectHullSpec(CurrentSpecTables(), CurrentRecords().WorkShip.Hull);
    const std::string name = HullPictureFileName(CurrentSpecTables().WorkHullSpec.PictureNumber);
    ASSERT_TRUE(hull.save(QString::fromStdString((pictures / name).string()), "BMP"));

    ships::ShowShipScreen();
    frmShip& screen = frmShip::Default();
    EXPECT_FALSE(screen.imgShip->HasPicture()) << "announced, not loaded";
    for (int tick = 1; tick <= 2; ++tick) ships::UpdateShipPicture(kTickPath, kPictureTick);
    EXPECT_FALSE(screen.imgShip->HasPicture());
    ships::UpdateShipPicture(kTickPath, kPictureTick);  // the third tick after the request loads
    EXPECT_TRUE(screen.imgShip->HasPicture());
    EXPECT_TRUE(screen.imgShip->isVisible());

    // A ship whose hull has no picture shows none, not the one before.
    ASSERT_NE(HullSpecOf(CurrentSpecTables(), 15).PictureNumber, CurrentSpecTables().WorkHullSpec.PictureNumber);
    ASSERT_TRUE(ships::MakeShipCurrent(test::kFreighter));  // hull 15
    for (int tick = 1; tick <= 3; ++tick) ships::UpdateShipPicture(kTickPath, kPictureTick);
    EXPECT_FALSE(screen.imgShip->HasPicture());
}

}  // namespace
}  // namespace vk
